// The save file's format: a GameProgressData record as one MS-NRBF object
// graph, laid out as the platform's own formatter lays out GameProgress.Data,
// every good written once and referenced by id after that.
//
// decode() checks the whole record: the root's type, the scores, both lists,
// the map (each value the very list entry under its key, every list entry in
// it), both selections (the very list entries), the enumeration values and
// the strings. When the scores can be read but the goods cannot, it says so
// and still returns the scores, so that the store can keep the player's
// points and rebuild the goods. Pure functions; any thread; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "front/progress_data.h"

namespace progress_codec {

// The bytes of the save file. Empty only if the graph could not be written,
// which a record of this shape never causes; the reason goes to the log.
std::vector<std::uint8_t> encode(const GameProgressData& data);

struct Scores {
    std::int32_t scoreLast = 0;
    std::int32_t scoreBest = 0;
    std::int32_t scoreTotal = 0;
    bool operator==(const Scores&) const = default;
};

enum class Status {
    Ok,           // the whole record was read
    GoodsBroken,  // the scores were read, the goods (or the version) were not
    Unreadable,   // not a progress record at all
};

struct Decoded {
    Status status = Status::Unreadable;
    std::optional<GameProgressData> record;  // Status::Ok
    std::optional<Scores> scores;            // Status::Ok and Status::GoodsBroken
    std::string error;                       // why, when not Ok
    std::size_t graphEnd = 0;                // where the graph ended (later bytes are ignored)
};

Decoded decode(std::span<const std::uint8_t> bytes);

}  // namespace progress_codec

// The save file's format: a GameProgressData record as one MS-NRBF object
// graph, laid out as the platform's own formatter lays out GameProgress.Data,
// every good written once and referenced by id after that.
//
// decode() checks the whole record: the root's type, the scores, both lists,
// the map (each value the very list entry under its key, every list entry in
// it), both selections (the very list entries), the enumeration values and
// the strings. A record whose lists, map or selections the formatter wrote as
// null is read as it is (those members empty, and said so). When the scores
// can be read but the goods cannot (damaged, or the file cut short anywhere
// after the root record), it says so and still returns the scores, with the
// goods that read whole, so that the store can keep the player's points and
// purchases and rebuild the rest. Pure functions; any thread; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "progress/progress_data.h"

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
    NullMembers,  // the whole record was read; some of its lists, map or selections are null
    GoodsBroken,  // the scores were read, the goods (or the version) were not
    Unreadable,   // not a progress record at all
};

// Which of the root's object members the file holds as null.
struct NullMembers {
    bool goodsSimit = false;
    bool goodsPlate = false;
    bool goodsAll = false;
    bool selectedSimit = false;
    bool selectedPlate = false;
    bool any() const { return goodsSimit || goodsPlate || goodsAll || selectedSimit || selectedPlate; }
};

// What a record that cannot be used whole still tells.
struct Salvage {
    struct Good {
        std::int32_t id = 0;
        GameContent::DataGood::Type type = GameContent::DataGood::Type::Simit;
        bool isSelected = false;
        bool isAvailable = false;
        bool isBought = false;
    };
    Scores scores;
    bool versionRead = false;                   // currentVersion was read (a string or null)
    std::optional<std::string> currentVersion;  // when read: its text, nullopt for null
    std::vector<Good> goods;                    // every good that read whole, the first of each id
    std::optional<std::int32_t> selectedSimit;  // the id of each selection that read whole
    std::optional<std::int32_t> selectedPlate;
};

struct Decoded {
    Status status = Status::Unreadable;
    std::optional<GameProgressData> record;  // Ok and NullMembers (null members empty)
    NullMembers nulls;                       // NullMembers
    std::optional<Scores> scores;            // Ok, NullMembers and GoodsBroken
    std::optional<Salvage> salvage;          // NullMembers and GoodsBroken
    std::string error;                       // why, when not Ok
    std::size_t graphEnd = 0;                // where the graph ended (later bytes are ignored)
};

Decoded decode(std::span<const std::uint8_t> bytes);

}  // namespace progress_codec

// A replay as a short text a player can paste, send or put in a link:
// "SIMIT-1-" and the replay's bytes in URL-safe base64 (letters, digits, '-'
// and '_'), which end in a checksum. The same text is what the replay files
// beside the save hold.
//
// A pasted text or a link is outside input. It is read within caps (its
// length before anything else, then the frames and events a run can hold),
// the code may stand anywhere in it (a whole share message pasted), and what
// is not a whole, undamaged code of this version of the game is refused with
// the reason. A code says only what to replay: a table and the frames of its
// taps; nothing in it reaches a setting, a file or the progress record.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/replay.h"

namespace replay_code {

inline constexpr std::string_view kPrefix = "SIMIT-1-";
// Characters of a pasted text or a link's value that are read at all.
inline constexpr std::size_t kMostChars = 16384;
// A day of play at 60 frames a second.
inline constexpr std::int64_t kMostFrames = 60LL * 60 * 60 * 24;
inline constexpr std::size_t kMostVersionChars = 32;

// The code of `replay`; empty when it does not fit kMostChars (a run of many thousand points).
std::string encode(const Replay& replay);

enum class Problem {
    None,
    NoCode,        // no replay code in the text
    TooLong,       // longer than kMostChars
    Malformed,     // a code's start, but not a code
    Damaged,       // a code whose checksum or contents do not hold
    OtherVersion,  // a whole code, made by another version of the game
};

struct Reading {
    std::optional<Replay> replay;  // set when problem is None
    Problem problem = Problem::NoCode;
    std::string version;  // OtherVersion: the version that made it, when the code says
};

// The first code in `text`, if it is whole and made by `thisVersion`.
Reading read(std::string_view text, std::string_view thisVersion);

// Words for the log.
const char* describe(Problem problem);

}  // namespace replay_code

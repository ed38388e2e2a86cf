// The day's table: the same table for every player on every device, for
// each day of the calendar in UTC. A day is counted from 1970-01-01 (day 0);
// a clock anywhere from the year 1 to 9999 gives its own day, and one beyond
// either end (a player's clock set far off, a NaN) gives that end's day: a
// valid table either way. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace table_day {

inline constexpr std::int32_t kFirstDay = -719162;  // 0001-01-01
inline constexpr std::int32_t kLastDay = 2932896;   // 9999-12-31

// The UTC day of a time in seconds since 1970-01-01 00:00:00 UTC, clamped to the days above.
std::int32_t dayAt(double secondsSinceEpoch);
// "2027-01-05".
std::string dayText(std::int32_t day);
// The day a "YYYY-MM-DD" text names, if it is a real date within the days above.
std::optional<std::int32_t> parseDay(std::string_view text);
// The seed of that day's table.
std::uint64_t seedOf(std::int32_t day);

}  // namespace table_day

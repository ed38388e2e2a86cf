// The catalogue's week id: whole seconds since 1970-01-01 00:00:00 UTC,
// truncated toward zero and clamped to the 32-bit signed range, divided by
// the seconds of a week. A new week begins every Thursday at 00:00 UTC; from
// 2038-01-19 03:14:08 UTC on the id stays at 3550. Pure; any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Pexa::GameList {

inline constexpr std::int32_t kWeekAsSecond = 604800;

inline std::int32_t weekIdAt(double secondsSinceEpoch) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(secondsSinceEpoch)) return 0;
    const double whole = std::trunc(secondsSinceEpoch);
    const auto seconds = static_cast<std::int32_t>(whole < lo ? lo : whole > hi ? hi : whole);
    return seconds / kWeekAsSecond;
}

}  // namespace Pexa::GameList

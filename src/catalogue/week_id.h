// The catalogue's week id: whole seconds since 1970-01-01 00:00:00 UTC,
// truncated toward zero, divided by the seconds of a week. A new week begins
// every Thursday at 00:00 UTC. The seconds are counted in 64 bits, so weeks
// go on past 2038 (the 32-bit count of seconds ends on 2038-01-19, in week
// 3550); a week id itself fits 32 bits for some forty million years, and is
// clamped there. Pure; any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Pexa::GameList {

inline constexpr std::int32_t kWeekAsSecond = 604800;

inline std::int32_t weekIdAt(double secondsSinceEpoch) {
    // Within +-2^62 seconds (far past any clock), where a double converts to 64 bits exactly enough.
    constexpr double lo = -4.6e18, hi = 4.6e18;
    if (std::isnan(secondsSinceEpoch)) return 0;
    const double whole = std::trunc(secondsSinceEpoch);
    const auto seconds = static_cast<std::int64_t>(whole < lo ? lo : whole > hi ? hi : whole);
    const std::int64_t week = seconds / kWeekAsSecond;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(week > most ? most : week < least ? least : week);
}

}  // namespace Pexa::GameList

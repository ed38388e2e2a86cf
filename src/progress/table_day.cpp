/*
 * Turns a clock's seconds into a day number, a day number into a date text and back, and a day
 * number into a seed. The two calendar helpers undo each other for real dates, and parseDay relies
 * on that to refuse false ones.
 */
#include "progress/table_day.h"

#include <cmath>
#include <cstdio>

#include "platform/random.h"

namespace table_day {

namespace {

constexpr double kSecondsADay = 86400;

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar (the civil-date counts
// in eras of 400 years).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day is the last of its year and January and February
    // belong to the year before. 2027-01-05 becomes year 2026: era 5, year 26 of it, day 310, and
    // in the end 20823.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t y;
    unsigned m, d;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Taking the leap days out of doe first lets a plain division by 365 find the year: doe 9806
    // loses 6 and gives 26.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

}  // namespace

std::int32_t dayAt(double seconds) {
    if (std::isnan(seconds)) return kFirstDay;
    // Rounds down, so one second before 1970 is day -1, not 0. Both ends are checked before the
    // cast, which is undefined for a value out of range.
    const double day = std::floor(seconds / kSecondsADay);
    if (day <= kFirstDay) return kFirstDay;
    if (day >= kLastDay) return kLastDay;
    return static_cast<std::int32_t>(day);
}

std::string dayText(std::int32_t day) {
    const Civil c = civilFromDays(day < kFirstDay ? kFirstDay : day > kLastDay ? kLastDay : day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(c.y), c.m, c.d);
    return text;
}

std::optional<std::int32_t> parseDay(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> int {
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const std::int64_t day = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    // 2027-02-30 comes back as 2027-03-02. Comparing month and day is enough: December has 31
    // days, so a surplus day cannot reach the next year.
    const Civil back = civilFromDays(day);
    if (back.m != static_cast<unsigned>(m) || back.d != static_cast<unsigned>(d)) return std::nullopt;  // 2027-02-30
    return static_cast<std::int32_t>(day);
}

// Changing the constant or the mixing would change the seeds of existing dates.
std::uint64_t seedOf(std::int32_t day) {
    // The day's number, mixed twice with the table's own constant: neighbouring days share nothing.
    return simit::mixBits(simit::mixBits(static_cast<std::uint64_t>(static_cast<std::int64_t>(day))) ^ 0x53494d4954u);
}

}  // namespace table_day

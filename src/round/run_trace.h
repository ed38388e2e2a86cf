// A run's event trace, folded as it happens into a 64-bit checksum (FNV-1a
// over each event's kind, its frame and the exact bits of the places and
// times that decide play). Two runs with the same checksum swung, leapt,
// caught and lost at the same frames through the same points to the last
// bit: what a replay and the builds' comparison check. Plain value; main
// thread.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/math.h"

class RunTrace {
public:
    enum class Event : std::uint8_t {
        SwingStarted,  // the swing's number, time unit, base angle and the treat's landing point
        Tapped,        // where the leaping bagel set off from
        Caught,        // where the treat was met
        PointLanded,   // the score it came to
        Landed,        // where the bagel came down after a catch
        Missed,
        Hunted,
        Continued,
    };

    void reset() { hash_ = kOffset, events_ = 0; }
    void add(Event event, std::int64_t frame, std::initializer_list<float> values = {});
    void add(Event event, std::int64_t frame, simit::Vector3 where) { add(event, frame, {where.x, where.y, where.z}); }

    std::uint64_t checksum() const { return hash_; }
    int events() const { return events_; }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;
    void mix(std::uint64_t value, int bytes);

    std::uint64_t hash_ = kOffset;
    int events_ = 0;
};

/*
 * Folds each event into the running hash byte by byte, so the order of the calls and of their
 * values changes the checksum.
 */
#include "round/run_trace.h"

#include <cstring>

void RunTrace::mix(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Shifts take the low byte first whatever the machine's byte order.
        hash_ ^= (value >> (8 * i)) & 0xff;
        hash_ *= 1099511628211ull;
    }
}

void RunTrace::add(Event event, std::int64_t frame, std::initializer_list<float> values) {
    mix(static_cast<std::uint64_t>(event), 1);
    mix(static_cast<std::uint64_t>(frame), 8);
    for (const float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);  // the web build's library has no std::bit_cast
        mix(bits, 4);
    }
    ++events_;
}

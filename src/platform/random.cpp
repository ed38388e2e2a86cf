/*
 * Turns raw 64-bit draws into ranges and bells, and mixes seeds; how many draws a call takes is
 * part of the sequence a seed gives.
 */
#include "platform/random.h"

namespace simit {

int Random::range(int a, int b) {
    // Returns without a draw, so the generator does not advance.
    if (b <= a + 1) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps the draw exactly uniform.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    // limit is a multiple of span, so each remainder is equally likely.
    do x = engine_(); while (x >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(x % span));
}

float Random::range(float a, float b) {
    // 24 random bits over 2^24 steps, so both ends can come up.
    const std::uint32_t bits = static_cast<std::uint32_t>(engine_() >> 40);
    const float t = static_cast<float>(bits) / 16777215.0f;
    return a + (b - a) * t;
}

float Random::bell(float mean, float spread) {
    float sum = 0;
    // The twelve draws sum to 6 on average, with a variance of about 1.
    for (int i = 0; i < 12; ++i) sum += value();
    return mean + (sum - 6.0f) * spread;
}

std::uint64_t mixBits(std::uint64_t x) {
    // Keeps 0 from mapping to 0.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace simit

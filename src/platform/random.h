// The engine's random generator and its distributions. The engine holds one
// shared generator; a part that must not disturb the shared sequence (a
// network's fill, the bot's reaction, a crumb burst, a run's table) keeps one
// of its own. Integers are drawn uniformly from a to b - 1, floats uniformly
// in [a, b]. The generator (a 64-bit Mersenne twister, whose sequence the C++
// standard fixes) and these distributions are written out here rather than
// taken from the standard library, whose distributions differ between the
// desktop's and the web build's libraries: a seed gives the same draws on
// every build. Seeded from the clock on the desktop and from a number in
// tests and with --seed. Main thread only (one generator, one thread).
#pragma once

#include <cstdint>
#include <random>

namespace simit {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // The next 64 random bits.
    std::uint64_t bits() { return engine_(); }
    // Uniform integer in [a, b - 1]; a when b <= a.
    int range(int a, int b);
    // Uniform float in [a, b], both ends included.
    float range(float a, float b);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // A bell around `mean` with spread `spread`: the sum of twelve uniform draws (Irwin-Hall),
    // close to a normal distribution and never further than six spreads from the mean.
    float bell(float mean, float spread);

private:
    std::mt19937_64 engine_;
};

// A well-mixed 64-bit value from another (SplitMix64's finaliser): seeds derived from seeds.
std::uint64_t mixBits(std::uint64_t x);

}  // namespace simit

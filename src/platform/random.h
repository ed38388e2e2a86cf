// The engine's one shared random generator. Integers are drawn uniformly from
// a to b - 1, floats uniformly in [a, b]. Seeded from the clock on the desktop
// and from a number in tests and with --seed, so a headless run is
// reproducible. Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace simit {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // Uniform integer in [a, b - 1]; a when b <= a.
    int range(int a, int b);
    // Uniform float in [a, b], both ends included.
    float range(float a, float b);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace simit

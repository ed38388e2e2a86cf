// Deterministic randomness for the baker: a seeded generator and gradient
// noise that repeats with a whole number of cells, so textures built from it
// tile seamlessly. Pure functions of their arguments.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace bake {

// SplitMix64: fixed output for a fixed seed on every platform, unlike the
// standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }  // [0, 1)
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

// Gradient noise in about [-1, 1] at point p (in cells), repeating every
// periodX cells along x and periodY along y.
float noise(glm::vec2 p, int periodX, int periodY, std::uint32_t seed);

// Octaves of noise over one tile: uv in tile units (the result repeats every
// 1.0 on both axes), with cellsX by cellsY cells at the first octave.
float fbm(glm::vec2 uv, int cellsX, int cellsY, int octaves, std::uint32_t seed, float gain = 0.5f);

}  // namespace bake

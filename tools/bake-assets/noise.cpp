/*
 * Turns lattice coordinates and a seed into repeatable noise. Each cell corner's coordinates are
 * wrapped to the period, then hashed into a unit gradient, and the noise blends the four corner
 * values. Layered octaves reuse that noise at doubled cell counts, so every layer still closes on
 * the tile's edge.
 */
#include "noise.h"

#include <cmath>

namespace bake {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

namespace {

int wrap(int i, int period) {
    // C++ remainders keep the sign of the dividend: with period 40, -1 gives -1 here and becomes
    // 39 below.
    int m = i % period;
    return m < 0 ? m + period : m;
}

glm::vec2 gradient(int x, int y, std::uint32_t seed) {
    float a = static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed)) *
              (6.2831853f / 4294967296.0f);
    return {std::cos(a), std::sin(a)};
}

}  // namespace

float noise(glm::vec2 p, int periodX, int periodY, std::uint32_t seed) {
    glm::vec2 i = glm::floor(p);
    glm::vec2 f = p - i;
    int x0 = static_cast<int>(i.x), y0 = static_cast<int>(i.y);
    auto corner = [&](int dx, int dy) {
        glm::vec2 g = gradient(wrap(x0 + dx, periodX), wrap(y0 + dy, periodY), seed);
        return glm::dot(g, f - glm::vec2(dx, dy));
    };
    // This fade has zero first and second derivatives at 0 and 1, so cells join without creases in
    // lit relief.
    glm::vec2 u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    float a = corner(0, 0), b = corner(1, 0), c = corner(0, 1), d = corner(1, 1);
    // Unit gradients peak near 0.707 at a cell's centre; 1.41 stretches that to about 1.
    return 1.41f * (a + (b - a) * u.x + (c - a) * u.y + (a - b - c + d) * u.x * u.y);
}

float fbm(glm::vec2 uv, int cellsX, int cellsY, int octaves, std::uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(uv * glm::vec2(cellsX, cellsY), cellsX, cellsY, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= gain;
        cellsX *= 2;
        cellsY *= 2;
    }
    // Dividing by the summed weights keeps the range of a single octave; octaves must be at least
    // 1, or this is 0/0.
    return sum / norm;
}

}  // namespace bake

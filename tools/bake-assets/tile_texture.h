// What the tabletop bakers share: the texture size, and rendering an opaque
// tile with supersampling. Also the stone and ceramic tops, which live in
// tables_stone.cpp. Pure functions.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace bake {

inline constexpr int kSize = 256;

inline vec3 hex(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

inline float fract(float x) { return x - std::floor(x); }

// Renders an opaque tile with 3x3 samples a pixel; f(uv) gives the colour.
template <class F>
std::vector<std::uint8_t> renderTile(F&& f) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSize) * kSize * 3);
    const int ss = 3;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            vec3 sum(0);
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    vec2 uv{(x + (sx + 0.5f) / ss) / kSize, (y + (sy + 0.5f) / ss) / kSize};
                    sum += f(uv);
                }
            }
            sum /= static_cast<float>(ss * ss);
            for (int c = 0; c < 3; ++c) {
                rgb[(static_cast<std::size_t>(y) * kSize + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::lround(saturate(sum[c]) * 255.0f));
            }
        }
    }
    return rgb;
}

// Cream marble with grey and honey veins.
std::vector<std::uint8_t> marble(std::uint32_t seed);
// Hand-painted ceramic tiles in blue, turquoise and red.
std::vector<std::uint8_t> iznikTiles(std::uint32_t seed);

}  // namespace bake

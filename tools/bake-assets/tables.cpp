// The five café tabletops; the three wooden ones are made here. Every one
// repeats seamlessly on all four edges: noise comes from whole-cell periodic
// lattices, and planks, parquet blocks and tiles are laid out modulo the
// tile, so the plank that leaves the right edge is the one entering on the left.
#include <array>
#include <cmath>
#include <vector>

#include "bakers.h"
#include "noise.h"
#include "tile_texture.h"

namespace bake {
namespace {

// The look of one kind of wood.
struct Wood {
    vec3 early, late, pore;   // light growth, dark ring lines, open pores
    float ringsPerUnit;       // ring lines across a plank of width 1
    float poreAmount;
    float toneSpread;         // plank-to-plank brightness spread
};

// Flat-sawn grain of one board: the plank plane cuts the log's rings, which
// gives the arches ("cathedrals") along the board. `along` and `across` are in
// board widths; `seed` picks the log.
vec3 boardGrain(const Wood& w, float along, float across, std::uint32_t seed) {
    Rng r(seed);
    const float axis = r.range(-1.0f, 2.0f);    // where the log's heart lies, across the board
    const float depth = r.range(1.0f, 2.5f);    // how deep the cut runs under the heart
    const float tilt = r.range(-0.1f, 0.1f);    // the log is not quite parallel to the board
    const float tone = 1.0f + r.range(-w.toneSpread, w.toneSpread);
    const float ox = r.range(0, 64), oy = r.range(0, 64);

    // Small against the ring spacing, or flat stretches of grain break into islands.
    float warp = 0.022f * noise({along * 1.5f + ox, across * 2.0f + oy}, 4096, 4096, seed) +
                 0.008f * noise({along * 6.0f + ox, across * 6.0f + oy}, 4096, 4096, seed + 7);
    float dx = across - axis, dz = depth + tilt * along;
    float rings = (std::sqrt(dx * dx + dz * dz) + warp) * w.ringsPerUnit;
    float t = fract(rings);
    float late = smoothstep(0.62f, 0.9f, t) - smoothstep(0.9f, 1.0f, t);
    // Fine fibres run along the board; pores are short dark dashes among them.
    float fibre = noise({along * 2.0f + ox, across * 70.0f + oy}, 4096, 4096, seed + 3);
    float pores = noise({along * 10.0f + ox, across * 110.0f}, 4096, 4096, seed + 5);
    float poreMask = smoothstep(0.5f, 0.85f, pores) * w.poreAmount;
    // Slow colour drift along the board (sapwood streaks, stain taken up unevenly).
    float drift = noise({along * 0.6f + oy, across * 1.2f + ox}, 4096, 4096, seed + 9);

    vec3 c = mix3(w.early, w.late, late * 0.7f + 0.16f * (fibre * 0.5f + 0.5f));
    c = mix3(c, w.pore, poreMask);
    return c * (tone + 0.07f * drift);
}

// A light line just inside an upper/left edge and a dark one at the seam: the
// eased edge of each board. d is the distance to the seam in pixels.
float seamShade(float dPixels, float lightSide) {
    float groove = 1.0f - 0.55f * (1.0f - smoothstep(0.0f, 1.4f, dPixels));
    float bevel = 1.0f + lightSide * 0.10f * (1.0f - smoothstep(1.4f, 3.5f, dPixels)) * smoothstep(0.6f, 1.4f, dPixels);
    return groove * bevel;
}

// Boards laid in `rows` courses, one board a tile long in each, the joints
// staggered from course to course.
std::vector<std::uint8_t> planks(const Wood& w, int rows, std::uint32_t seed) {
    std::vector<float> joints;
    Rng r(seed);
    for (int i = 0; i < rows; ++i) joints.push_back((static_cast<float>(i) * 0.37f + r.range(0.0f, 0.2f)));

    const float boardPx = static_cast<float>(kSize) / static_cast<float>(rows);
    return renderTile([&](vec2 uv) {
        float fv = uv.y * static_cast<float>(rows);
        int row = static_cast<int>(std::floor(fv)) % rows;
        float across = fract(fv);
        // Along runs 0..1 from the course's joint, continuous where the tile repeats.
        float along = fract(uv.x - joints[static_cast<std::size_t>(row)]);

        vec3 col = boardGrain(w, along * static_cast<float>(rows), across,
                              seed * 31u + static_cast<std::uint32_t>(row) * 977u);
        // Worn, slightly uneven surface over the whole top.
        col *= 1.0f + 0.05f * fbm(uv, 3, 3, 3, seed + 11);

        col *= seamShade(across * boardPx, 1.0f) * seamShade((1 - across) * boardPx, -0.6f);
        col *= seamShade(along * kSize, 1.0f) * seamShade((1 - along) * kSize, -0.6f);
        return col;
    });
}

// Dark-stained parquet in a basket weave: square blocks of three strips, each
// block turned a quarter from its neighbours.
std::vector<std::uint8_t> basketWeave(const Wood& w, std::uint32_t seed) {
    const int blocks = 4;
    const int strips = 3;
    const float blockPx = static_cast<float>(kSize) / blocks;
    const float stripPx = blockPx / strips;
    return renderTile([&](vec2 uv) {
        vec2 b = uv * static_cast<float>(blocks);
        int bx = static_cast<int>(std::floor(b.x)), by = static_cast<int>(std::floor(b.y));
        vec2 f{fract(b.x), fract(b.y)};
        bool turned = ((bx + by) & 1) != 0;
        float alongF = turned ? f.y : f.x;
        float acrossF = (turned ? f.x : f.y) * strips;
        int strip = static_cast<int>(std::floor(acrossF));
        float across = fract(acrossF);
        std::uint32_t id = static_cast<std::uint32_t>(((by % blocks) * blocks + (bx % blocks)) * strips + strip);
        vec3 col = boardGrain(w, alongF * strips, across, seed * 131u + id * 7919u);
        col *= 1.0f + 0.07f * fbm(uv, 2, 2, 3, seed + 5);
        // Satin varnish: a faint cross-sheen that changes with each block's direction.
        col *= turned ? 0.94f : 1.04f;
        float dA = across * stripPx, dB = (1 - across) * stripPx;
        float dC = alongF * blockPx, dD = (1 - alongF) * blockPx;
        col *= seamShade(dA, 1.0f) * seamShade(dB, -0.5f) * seamShade(dC, 1.0f) * seamShade(dD, -0.5f);
        return col;
    });
}

}  // namespace

void bakeTables(Output& out) {
    const Wood walnut{hex(138, 88, 54), hex(78, 46, 28), hex(52, 30, 18), 16.0f, 0.35f, 0.10f};
    const Wood oak{hex(226, 196, 150), hex(184, 140, 90), hex(160, 118, 72), 11.0f, 0.25f, 0.06f};
    const Wood stained{hex(108, 54, 34), hex(62, 28, 18), hex(40, 18, 12), 12.0f, 0.3f, 0.12f};

    out.pngRgb("Textures/TableA", kSize, kSize, planks(walnut, 5, 11));
    out.pngRgb("Textures/TableB", kSize, kSize, planks(oak, 3, 23));
    out.pngRgb("Textures/TableC", kSize, kSize, basketWeave(stained, 37));
    out.pngRgb("Textures/TableD", kSize, kSize, marble(41));
    out.pngRgb("Textures/TableE", kSize, kSize, iznikTiles(53));
}

}  // namespace bake

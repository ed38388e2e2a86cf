// The five café tabletops. Every one repeats seamlessly on all four edges:
// noise comes from whole-cell periodic lattices, and planks, parquet blocks
// and tiles are laid out modulo the tile, so the plank that leaves the right
// edge is the one entering on the left.
#include <array>
#include <cmath>
#include <vector>

#include "bakers.h"
#include "canvas.h"
#include "noise.h"
#include "sdf.h"

namespace bake {
namespace {

constexpr int kSize = 256;

vec3 hex(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

float fract(float x) { return x - std::floor(x); }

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

// Cream marble with grey and honey veins. Veins follow sin() of a whole number
// of waves plus periodic turbulence, so they cross the tile edges unbroken.
std::vector<std::uint8_t> marble(std::uint32_t seed) {
    const vec3 base = hex(242, 236, 224), cloud = hex(226, 216, 200);
    const vec3 veinGrey = hex(120, 114, 112), veinGold = hex(190, 156, 104);
    auto vein = [](float v, float width) { return std::exp(-std::abs(v) / width); };
    return renderTile([&](vec2 uv) {
        float turb = fbm(uv, 2, 2, 4, seed, 0.5f);
        float turb2 = fbm(uv + vec2(0.37f, 0.61f), 3, 3, 5, seed + 9, 0.5f);
        vec3 c = mix3(base, cloud, smoothstep(-0.4f, 0.5f, fbm(uv, 2, 2, 4, seed + 3)));
        // Broad main veins running diagonally, with a soft halo.
        float v1 = std::sin(2 * sdf::kPi * (uv.x + uv.y) + 3.2f * turb);
        c = mix3(c, cloud * 0.93f, 0.5f * vein(v1, 0.25f));
        c = mix3(c, veinGrey, 0.8f * vein(v1, 0.035f));
        // Thinner honey-coloured veins across them.
        float v2 = std::sin(2 * sdf::kPi * (2 * uv.x - uv.y) + 4.0f * turb2);
        c = mix3(c, veinGold, 0.7f * vein(v2, 0.03f) * smoothstep(-0.3f, 0.3f, turb));
        // Hair cracks.
        float v3 = std::sin(2 * sdf::kPi * (uv.x - 3 * uv.y) + 5.0f * turb2 + 2.0f * turb);
        c = mix3(c, veinGrey * 1.15f, 0.35f * vein(v3, 0.012f));
        float speck = noise(uv * 160.0f, 160, 160, seed + 21);
        c *= 1.0f + 0.02f * speck;
        return c;
    });
}

// Hand-painted ceramic tiles, two by two on the texture: a cobalt star with a
// red rosette in each tile, quarter medallions in the corners that close into
// whole medallions where four tiles meet, tulips toward the edge midpoints.
std::vector<std::uint8_t> iznikTiles(std::uint32_t seed) {
    const int tiles = 2;
    Canvas cv(kSize, kSize, 3);
    const Rgba glaze = rgb8(246, 241, 228), grout = rgb8(206, 196, 178);
    const Rgba cobalt = rgb8(30, 62, 146), turquoise = rgb8(38, 160, 166), red = rgb8(196, 48, 40);
    const Rgba green = rgb8(46, 128, 84), ink = rgb8(22, 30, 64);
    const float toCanvas = 1.0f / (2.0f * tiles);  // one tile-local unit in canvas units

    // Tile-local point q in [-1, 1]^2 of the tile holding canvas point p.
    auto local = [&](vec2 p) {
        vec2 t = p * static_cast<float>(tiles);
        return vec2{fract(t.x), fract(t.y)} * 2.0f - vec2(1);
    };
    // Folds q into one eighth so each motif is drawn once.
    auto fold = [](vec2 q) {
        q = glm::abs(q);
        if (q.y > q.x) std::swap(q.x, q.y);
        return q;
    };
    auto layer = [&](auto&& shape, Rgba fill, float outline) {
        auto d = [&](vec2 p) { return shape(local(p)) * toCanvas; };
        if (outline > 0) cv.fill([&](vec2 p) { return d(p) - outline * toCanvas; }, ink);
        cv.fill(d, fill);
    };

    // Glaze with a little mottling, then the grout lines.
    cv.paint([&](vec2 p) {
        float m = fbm(p, 8, 8, 3, seed);
        vec3 c = glaze.rgb() * (1.0f + 0.025f * m);
        return Rgba(c, 1);
    });
    auto star = [](vec2 q) {
        float s1 = sdf::box(q, {0, 0}, {0.40f, 0.40f}, 0.02f);
        float s2 = sdf::box(sdf::rotate(q, sdf::kPi / 4), {0, 0}, {0.40f, 0.40f}, 0.02f);
        return std::min(s1, s2);
    };
    auto corner = [&](vec2 q) { return sdf::circle(glm::abs(q), {1, 1}, 0.40f); };
    layer(corner, cobalt, 0.025f);
    layer([&](vec2 q) { return sdf::ring(glm::abs(q), {1, 1}, 0.26f, 0.055f); }, turquoise, 0.0f);
    layer([&](vec2 q) { return sdf::circle(glm::abs(q), {1, 1}, 0.12f); }, red, 0.02f);
    // Eight white petals round each corner medallion's heart.
    layer([&](vec2 q) {
        vec2 a = glm::abs(q) - vec2(1);
        float ang = std::atan2(a.y, a.x);
        float k = std::round(ang / (sdf::kPi / 4)) * (sdf::kPi / 4);
        vec2 c{0.19f * std::cos(k), 0.19f * std::sin(k)};
        return sdf::ellipse(a, c, {0.055f, 0.028f}, k);
    }, glaze, 0.0f);

    layer(star, cobalt, 0.03f);
    layer([&](vec2 q) { return star(q) + 0.08f; }, glaze, 0.0f);
    layer([](vec2 q) { return sdf::circle(q, {0, 0}, 0.24f); }, turquoise, 0.02f);
    layer([](vec2 q) {
        float ang = std::atan2(q.y, q.x);
        float k = std::round(ang / (sdf::kPi / 4)) * (sdf::kPi / 4);
        vec2 c{0.13f * std::cos(k), 0.13f * std::sin(k)};
        return std::min(sdf::ellipse(q, c, {0.075f, 0.042f}, k), sdf::circle(q, {0, 0}, 0.09f));
    }, red, 0.018f);
    layer([](vec2 q) { return sdf::circle(q, {0, 0}, 0.04f); }, glaze, 0.0f);

    // Tulips on the axes, pointing to the edge midpoints.
    auto tulip = [&](vec2 q) {
        vec2 f = fold(q);  // x along the axis, y across
        vec2 t{f.x - 0.78f, f.y};
        float cup = sdf::ellipse(t, {0, 0}, {0.11f, 0.085f});
        float petalL = sdf::ellipse(t, {0.09f, 0.06f}, {0.07f, 0.03f}, 0.5f);
        float body = std::min(cup, petalL);
        return sdf::subtract(body, sdf::circle(t, {0.16f, 0}, 0.045f));
    };
    auto stem = [&](vec2 q) {
        vec2 f = fold(q);
        vec2 t{f.x - 0.78f, f.y};
        float s = sdf::segment(t, {-0.18f, 0}, {-0.05f, 0}, 0.018f);
        float leaf = sdf::ellipse(t, {-0.14f, 0.07f}, {0.08f, 0.025f}, 0.6f);
        return std::min(s, leaf);
    };
    layer(stem, green, 0.015f);
    layer(tulip, red, 0.02f);
    // Turquoise buds on the diagonals between star and medallion.
    layer([&](vec2 q) {
        vec2 a = glm::abs(q);
        vec2 c{0.56f, 0.56f};
        return sdf::ellipse(a, c, {0.07f, 0.035f}, -sdf::kPi / 4);
    }, turquoise, 0.018f);

    // Grout between tiles, with a shade on the glaze's edge.
    cv.paint([&](vec2 p) {
        vec2 q = local(p);
        float edge = std::min(1.0f - std::abs(q.x), 1.0f - std::abs(q.y)) * toCanvas;  // canvas units
        float px = edge * kSize;
        float g = 1.0f - smoothstep(0.7f, 1.5f, px);
        float shade = (1.0f - smoothstep(1.5f, 4.0f, px)) * 0.18f * (1.0f - g);
        if (g > 0) return grout.withAlpha(g);
        return Rgba(0.2f, 0.15f, 0.1f, shade);
    });

    std::vector<std::uint8_t> rgba = cv.resolve();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSize) * kSize * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSize) * kSize; ++i) {
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    }
    return rgb;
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

// The two tops that are not wood: marble, and ceramic tiles.
#include <cmath>
#include <utility>

#include "noise.h"
#include "sdf.h"
#include "tile_texture.h"

namespace bake {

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

}  // namespace bake

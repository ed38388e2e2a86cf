// Shop pictures of the four plate skins, seen from above: a saucer with a
// sunken well and a rolled rim, lit as a height field, with each skin's
// painted or hammered surface.
#include <array>
#include <cmath>
#include <string>

#include "bakers.h"
#include "noise.h"
#include "relief.h"
#include "sdf.h"

namespace bake {
namespace {

using simit::meshes::PlateSkin;

constexpr int kPicture = 192;  // pixels a side; a shop tile shows it at about this size
constexpr vec2 kCentre{0.5f, 0.47f};
constexpr float kRadius = 0.43f;

// Height of the saucer at radius s (0 centre, 1 edge): flat well, rising
// slope, rounded lip.
float profile(float s) {
    if (s >= 1) return 0;
    float slope = 0.05f * smoothstep(0.42f, 0.86f, s);
    float lip = 0.028f * std::exp(-std::pow((s - 0.93f) / 0.045f, 2.0f));
    float edge = 1.0f - smoothstep(0.95f, 1.0f, s);
    return (slope + lip) * (0.4f + 0.6f * edge);
}

// Angle folded into one of n equal sectors, 0 at the sector's middle.
float sector(float angle, int n) {
    float w = 2 * sdf::kPi / static_cast<float>(n);
    float a = std::fmod(angle + 4 * sdf::kPi + w * 0.5f, w) - w * 0.5f;
    return a;
}

// Point in a motif frame: x outward along the radius, y across, at radius r0,
// for the nearest of n motifs round the plate.
vec2 motifFrame(vec2 q, int n, float r0) {
    float a = std::atan2(q.y, q.x);
    float local = sector(a, n);
    float rr = glm::length(q);
    return {rr * std::cos(local) - r0, rr * std::sin(local)};
}

struct Paint {
    vec3 colour;
    float gloss;
    float metal;
};

Paint porcelain(const simit::meshes::PlatePalette& pal, vec2 q, float s) {
    vec3 c = toVec(pal.body);
    float gold = 0;
    gold = std::max(gold, smoothstep(0.885f, 0.895f, s));                        // rim band
    gold = std::max(gold, 1.0f - smoothstep(0.006f, 0.011f, std::abs(s - 0.47f)));  // line round the well
    gold = std::max(gold, 1.0f - smoothstep(0.004f, 0.008f, std::abs(s - 0.82f)));
    // A garland of small gold dots inside the rim band.
    vec2 m = motifFrame(q, 36, 0.855f * kRadius);
    gold = std::max(gold, 1.0f - smoothstep(0.004f, 0.0065f, glm::length(m)));
    return {mix3(c, toVec(pal.rim), gold), 0.75f, gold * 0.9f};
}

Paint iznik(const simit::meshes::PlatePalette& pal, vec2 q, float s) {
    const vec3 body = toVec(pal.body), cobalt = toVec(pal.accent), turq = toVec(pal.accent2);
    const vec3 red = {0.77f, 0.2f, 0.16f};
    vec3 c = body;
    if (s > 0.90f) c = cobalt;
    // Rim scallops: cobalt arches hanging from the band.
    vec2 a = motifFrame(q, 18, 0.90f * kRadius);
    if (sdf::circle(a, {0, 0}, 0.028f) < 0) c = cobalt;
    if (sdf::circle(a, {-0.006f, 0}, 0.014f) < 0) c = turq;
    // Twelve petals on the slope, turquoise with a cobalt outline.
    vec2 pf = motifFrame(q, 12, 0.66f * kRadius);
    float petal = sdf::ellipse(pf, {0, 0}, {0.05f, 0.022f});
    if (petal < 0.006f) c = cobalt;
    if (petal < 0) c = turq;
    // Between petals, small red dots.
    vec2 dots = motifFrame(sdf::rotate(q, sdf::kPi / 12), 12, 0.66f * kRadius);
    if (sdf::circle(dots, {0, 0}, 0.012f) < 0) c = red;
    // The medallion in the well: a cobalt rosette with a red heart.
    vec2 ro = motifFrame(q, 8, 0.07f);
    float rosette = sdf::ellipse(ro, {0, 0}, {0.055f, 0.03f});
    if (rosette < 0.005f) c = cobalt;
    if (rosette < 0) c = turq;
    if (s < 0.1f) c = cobalt;
    if (s < 0.065f) c = red;
    float ring = std::abs(s - 0.44f);
    if (ring < 0.012f) c = cobalt;
    return {c, 0.8f, 0};
}

Paint tulips(const simit::meshes::PlatePalette& pal, vec2 q, float s) {
    const vec3 body = toVec(pal.body), red = toVec(pal.accent), green = toVec(pal.accent2);
    const vec3 darkRed = toVec(pal.rim);
    vec3 c = body;
    if (s > 0.93f) c = darkRed;
    if (std::abs(s - 0.89f) < 0.008f) c = darkRed;
    // Eight tulips on the slope, heads outward.
    vec2 t = motifFrame(q, 8, 0.63f * kRadius) / 1.4f;  // motif drawn at 1/1.4 scale
    float stem = sdf::segment(t, {-0.075f, 0}, {-0.01f, 0}, 0.006f);
    float leafL = sdf::ellipse(t, {-0.05f, 0.022f}, {0.032f, 0.01f}, 0.7f);
    float leafR = sdf::ellipse(t, {-0.05f, -0.022f}, {0.032f, 0.01f}, -0.7f);
    if (std::min(stem, std::min(leafL, leafR)) < 0) c = green;
    float cup = sdf::ellipse(t, {0.01f, 0}, {0.03f, 0.024f});
    float tipL = sdf::ellipse(t, {0.035f, 0.015f}, {0.02f, 0.008f}, 0.5f);
    float tipR = sdf::ellipse(t, {0.035f, -0.015f}, {0.02f, 0.008f}, -0.5f);
    float tipM = sdf::ellipse(t, {0.038f, 0}, {0.022f, 0.009f});
    float head = std::min(cup, std::min(tipM, std::min(tipL, tipR)));
    if (head < 0.004f) c = darkRed;
    if (head < 0) c = red;
    // Small leaves between the tulips.
    vec2 l = motifFrame(sdf::rotate(q, sdf::kPi / 8), 8, 0.70f * kRadius);
    if (sdf::ellipse(l, {0, 0}, {0.03f, 0.012f}) < 0) c = green;
    // A red four-petal flower in the well.
    vec2 f = motifFrame(q, 4, 0.05f);
    if (sdf::ellipse(f, {0, 0}, {0.045f, 0.028f}) < 0) c = red;
    if (s < 0.05f) c = green;
    return {c, 0.8f, 0};
}

Paint copper(const simit::meshes::PlatePalette& pal, vec2 q, float s, std::uint32_t seed) {
    (void)q;
    vec3 c = mix3(toVec(pal.accent), toVec(pal.body), smoothstep(0.0f, 0.8f, s));
    c = mix3(c, toVec(pal.rim), smoothstep(0.86f, 0.95f, s));
    c *= 1.0f + 0.06f * noise((q + vec2(0.5f)) * 30.0f, 30, 30, seed);
    return {c, 0.85f, 1.0f};
}

// Hammer marks: shallow cells from a jittered grid, a dimple in each.
float hammered(vec2 p, std::uint32_t seed) {
    const int cells = 34;
    vec2 g = p * static_cast<float>(cells);
    vec2 base = glm::floor(g);
    float best = 10;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            vec2 c = base + vec2(dx, dy);
            std::uint32_t h = hash(static_cast<std::uint32_t>(c.x), static_cast<std::uint32_t>(c.y), seed);
            vec2 j{static_cast<float>(h & 0xFFFF) / 65535.0f, static_cast<float>(h >> 16) / 65535.0f};
            best = std::min(best, glm::length(g - c - j));
        }
    }
    return -0.0025f * std::max(0.0f, 1.0f - best * best * 1.6f);
}

void tabakPicture(Output& out, PlateSkin skin, const std::string& path, std::uint32_t seed) {
    const auto pal = simit::meshes::platePalette(skin);
    Canvas cv(kPicture, kPicture, 3);
    auto disc = [](vec2 p) { return sdf::circle(p, kCentre, kRadius); };
    auto height = [&](vec2 p) {
        float s = glm::length(p - kCentre) / kRadius;
        float h = profile(s);
        if (skin == PlateSkin::Copper && s < 0.86f) h += hammered(p, seed);
        return h;
    };
    cv.shadow(disc, {0.012f, 0.028f}, 0.03f, Rgba(0.1f, 0.05f, 0.02f, 0.4f));
    cv.fillWith(disc, [&](vec2 p) {
        vec2 q = p - kCentre;
        float s = glm::length(q) / kRadius;
        Paint paint;
        switch (skin) {
            case PlateSkin::Porcelain: paint = porcelain(pal, q, s); break;
            case PlateSkin::Iznik: paint = iznik(pal, q, s); break;
            case PlateSkin::Tulip: paint = tulips(pal, q, s); break;
            case PlateSkin::Copper: paint = copper(pal, q, s, seed); break;
        }
        Surface surf{paint.colour, paint.gloss, paint.metal, 1.0f};
        // The well's floor sits in the slope's shade.
        surf.ao = 0.9f + 0.1f * smoothstep(0.3f, 0.6f, s);
        vec3 n = reliefNormal(height, p, 0.002f);
        return Rgba(shadeRelief(n, surf), 1);
    });
    out.png(path, cv);
}

}  // namespace

void bakeTabakGoods(Output& out) {
    for (std::size_t i = 0; i < simit::meshes::kPlateSkins.size(); ++i) {
        tabakPicture(out, simit::meshes::kPlateSkins[i],
                     "Sprites/gamegoods/item_tabak" + std::to_string(i + 1), 201u + static_cast<std::uint32_t>(i));
    }
}

}  // namespace bake

// Shop pictures of the four bagel skins, seen from above: a twisted-rope ring
// of dough lit as a height field, under its seeds or sprinkles.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bakers.h"
#include "noise.h"
#include "relief.h"
#include "sdf.h"

namespace bake {
namespace {

using simit::meshes::BagelSkin;
using simit::meshes::Topping;

constexpr int kPicture = 192;  // pixels a side; a shop tile shows it at about this size
constexpr vec2 kCentre{0.5f, 0.47f};
constexpr float kRing = 0.285f;   // centre line of the ring
constexpr float kTube = 0.125f;   // half the ring's thickness
constexpr int kTwists = 16;       // strand crossings around the ring

struct Bit {
    vec2 at;
    float angle;
    vec2 half;  // half length, half width
    float height;
    vec3 colour;
};

// Seeds (or sprinkles) in a bucket grid, so each sample looks at a few only.
class Toppings {
public:
    static constexpr int kCells = 48;
    void add(const Bit& b) {
        float reach = std::max(b.half.x, b.half.y);
        int x0 = cell(b.at.x - reach), x1 = cell(b.at.x + reach);
        int y0 = cell(b.at.y - reach), y1 = cell(b.at.y + reach);
        bits_.push_back(b);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y * kCells + x)].push_back(bits_.size() - 1);
    }
    // The topmost bit under p, if any: its height there and its colour.
    bool at(vec2 p, float& height, vec3& colour) const {
        const auto& list = cells_[static_cast<std::size_t>(cell(p.y) * kCells + cell(p.x))];
        bool hit = false;
        for (std::size_t i : list) {
            const Bit& b = bits_[i];
            vec2 q = sdf::rotate(p - b.at, -b.angle) / b.half;
            float e = glm::dot(q, q);
            if (e >= 1) continue;
            float h = b.height * std::sqrt(1 - e);
            if (!hit || h > height) {
                height = h;
                colour = b.colour;
                hit = true;
            }
        }
        return hit;
    }
    // Distance-like value for the soft shadow the bits cast: < 0 inside one.
    float nearest(vec2 p) const {
        const auto& list = cells_[static_cast<std::size_t>(cell(p.y) * kCells + cell(p.x))];
        float best = 1;
        for (std::size_t i : list) {
            const Bit& b = bits_[i];
            best = std::min(best, sdf::ellipse(p, b.at, b.half, b.angle));
        }
        return best;
    }

private:
    static int cell(float v) { return std::clamp(static_cast<int>(v * kCells), 0, kCells - 1); }
    std::vector<Bit> bits_;
    std::array<std::vector<std::size_t>, kCells * kCells> cells_;
};

// The dough's height above the plate at p: a flattened tube with two twisted strands.
float doughHeight(vec2 p, std::uint32_t seed) {
    vec2 q = p - kCentre;
    float rr = glm::length(q);
    float t = (rr - kRing) / kTube;
    if (std::abs(t) >= 1) return 0;
    float phi = std::atan2(q.y, q.x);
    float across = std::asin(t);
    float rope = std::cos(2 * across * 1.6f - static_cast<float>(kTwists) * phi);
    float lump = noise(p * 40.0f, 40, 40, seed);
    float z = std::sqrt(1 - t * t);
    return kTube * z * (0.82f + 0.12f * rope * z + 0.03f * lump);
}

float ropePhase(vec2 p) {
    vec2 q = p - kCentre;
    float t = std::clamp((glm::length(q) - kRing) / kTube, -1.0f, 1.0f);
    return std::cos(2 * std::asin(t) * 1.6f - static_cast<float>(kTwists) * std::atan2(q.y, q.x));
}

Toppings scatter(const simit::meshes::BagelPalette& pal, std::uint32_t seed) {
    Toppings tops;
    Rng r(seed);
    const bool sprinkles = pal.toppingKind == Topping::Sprinkles;
    const int count = static_cast<int>(static_cast<float>(pal.toppingCount) * (sprinkles ? 1.0f : 1.5f));
    const bool small = pal.topping[0].r < 100;  // black sesame and poppy are smaller
    for (int i = 0; i < count; ++i) {
        float phi = r.range(0, 2 * sdf::kPi);
        // More on the crown than on the flanks, as when the ring is dipped.
        float t = r.range(-0.88f, 0.88f);
        t *= 0.6f + 0.4f * std::abs(t);
        vec2 at = kCentre + vec2(std::cos(phi), std::sin(phi)) * (kRing + t * kTube);
        Bit b;
        b.at = at;
        b.angle = r.range(0, sdf::kPi);
        if (sprinkles) {
            b.half = {r.range(0.013f, 0.018f), 0.0045f};
        } else if (small) {
            b.half = {r.range(0.0085f, 0.0105f), 0.0058f};
        } else {
            b.half = {r.range(0.0135f, 0.0165f), 0.0072f};
        }
        b.height = sprinkles ? 0.0055f : 0.0038f;
        b.colour = toVec(pal.topping[static_cast<std::size_t>(r.below(4))]) * r.range(0.92f, 1.06f);
        tops.add(b);
    }
    return tops;
}

void simitPicture(Output& out, BagelSkin skin, const std::string& path, std::uint32_t seed) {
    const auto pal = simit::meshes::bagelPalette(skin);
    const Toppings tops = scatter(pal, seed);
    Canvas cv(kPicture, kPicture, 3);
    const float eps = 0.0015f;
    auto ringSdf = [](vec2 p) { return std::abs(glm::length(p - kCentre) - kRing) - kTube; };

    cv.shadow(ringSdf, {0.012f, 0.03f}, 0.035f, Rgba(0.1f, 0.05f, 0.02f, 0.45f));
    cv.fillWith(ringSdf, [&](vec2 p) {
        float topH = 0;
        vec3 topC;
        bool onTop = tops.at(p, topH, topC);
        auto height = [&](vec2 s) {
            float h = doughHeight(s, seed);
            float bh = 0;
            vec3 bc;
            if (tops.at(s, bh, bc)) h += bh;
            return h;
        };
        vec3 n = reliefNormal(height, p, eps);
        float h = doughHeight(p, seed);
        float rise = h / kTube;
        Surface s;
        if (onTop) {
            s.albedo = topC;
            s.gloss = pal.toppingKind == Topping::Sprinkles ? 0.6f : 0.2f;
            s.ao = 1.2f;  // small and light: they catch light from all round
        } else {
            float groove = smoothstep(0.3f, -0.9f, ropePhase(p));
            vec3 c = mix3(toVec(pal.crustRidge), toVec(pal.crustGroove), groove * 0.8f);
            // The flanks colour less in the oven than the crown.
            c = mix3(toVec(pal.crustBottom), c, smoothstep(0.1f, 0.6f, rise));
            float speck = noise(p * 90.0f, 90, 90, seed + 3);
            c *= 1.0f + 0.07f * speck;
            s.albedo = c;
            s.gloss = pal.gloss;
            // Little shadows round each seed on the dough.
            float near = tops.nearest(p - vec2(0.002f, 0.003f));
            s.ao = 1.0f - 0.35f * (1.0f - smoothstep(0.0f, 0.006f, near));
        }
        s.ao *= 0.55f + 0.45f * smoothstep(0.0f, 0.5f, rise);
        return Rgba(shadeRelief(n, s), 1);
    });
    out.png(path, cv);
}

}  // namespace

void bakeSimitGoods(Output& out) {
    const std::array<const char*, 4> names{"A", "B", "C", "D"};
    for (std::size_t i = 0; i < simit::meshes::kBagelSkins.size(); ++i) {
        simitPicture(out, simit::meshes::kBagelSkins[i], std::string("Sprites/gamegoods/item_simit") + names[i],
                     101u + static_cast<std::uint32_t>(i));
    }
}

}  // namespace bake

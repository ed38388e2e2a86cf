// Sprites seen in play: the soft ground shadow, the sesame crumb and the two
// frames of the "tap here" hand.
#include <cmath>

#include "bakers.h"
#include "canvas.h"
#include "sdf.h"

namespace bake {
namespace {

// Round and soft, darkest in the middle; the game stretches it under bagels.
void shadow(Output& out) {
    Canvas cv(128, 128, 2);
    cv.paint([](vec2 p) {
        float r = glm::length(p - vec2(0.5f)) / 0.5f;
        float a = 0.62f * std::pow(1.0f - smoothstep(0.0f, 1.0f, r), 1.6f);
        return Rgba(0.10f, 0.06f, 0.04f, a);
    });
    out.png("Sprites/shadow", cv);
}

// One hulled sesame seed: a cream teardrop with a faint ridge and shading.
void susam(Output& out) {
    Canvas cv(64, 64, 4);
    const float tilt = -0.5f;
    auto seed = [&](vec2 p) {
        vec2 q = sdf::rotate(p - vec2(0.5f), -tilt);
        // Wider at one end: the ellipse's half width grows along its length.
        float w = 0.16f + 0.05f * (q.y / 0.34f);
        return sdf::ellipse(q, {0, 0}, {std::max(w, 0.06f), 0.34f});
    };
    cv.shadow(seed, {0.03f, 0.04f}, 0.05f, Rgba(0.25f, 0.15f, 0.05f, 0.35f));
    cv.fill([&](vec2 p) { return seed(p) - 0.02f; }, rgb8(176, 140, 92));
    cv.fillWith(seed, [&](vec2 p) {
        vec2 q = sdf::rotate(p - vec2(0.5f), -tilt);
        float across = q.x / 0.2f;
        float light = 0.85f + 0.25f * (1.0f - across * across) - 0.25f * q.y;
        vec3 c = rgb8(244, 228, 190).rgb() * light;
        // The seam down the middle.
        c *= 1.0f - 0.12f * (1.0f - smoothstep(0.0f, 0.025f, std::abs(q.x + 0.02f)));
        return Rgba(c, 1);
    });
    // A small glint.
    cv.fill([&](vec2 p) {
        vec2 q = sdf::rotate(p - vec2(0.5f), -tilt);
        return sdf::ellipse(q, {-0.05f, -0.13f}, {0.03f, 0.09f});
    }, Rgba(1, 1, 0.96f, 0.75f));
    out.png("Sprites/susam", cv);
}

// A cartoon hand pointing up-left with its index finger, tip at the origin,
// in hand units (about the finger's length). Returns the signed distance.
float hand(vec2 q) {
    float finger = sdf::segment(q, {0, 0.06f}, {0, 0.40f}, 0.062f);
    float palm = sdf::box(q, {0.085f, 0.59f}, {0.16f, 0.17f}, 0.1f);
    float k1 = sdf::segment(q, {0.10f, 0.38f}, {0.13f, 0.46f}, 0.06f);
    float k2 = sdf::segment(q, {0.18f, 0.42f}, {0.21f, 0.50f}, 0.058f);
    float k3 = sdf::segment(q, {0.255f, 0.47f}, {0.27f, 0.55f}, 0.052f);
    float thumb = sdf::segment(q, {-0.11f, 0.60f}, {-0.10f, 0.44f}, 0.058f);
    float d = sdf::smoothUnite(finger, palm, 0.04f);
    d = sdf::smoothUnite(d, std::min(std::min(k1, k2), k3), 0.02f);
    d = sdf::smoothUnite(d, thumb, 0.03f);
    return d;
}
float cuff(vec2 q) { return sdf::box(q, {0.085f, 0.82f}, {0.19f, 0.075f}, 0.04f); }
// The creases between folded fingers and at the thumb, as thin strokes.
float creases(vec2 q) {
    float c1 = sdf::segment(q, {0.06f, 0.40f}, {0.07f, 0.47f}, 0.008f);
    float c2 = sdf::segment(q, {0.15f, 0.445f}, {0.16f, 0.52f}, 0.008f);
    float c3 = sdf::segment(q, {0.225f, 0.49f}, {0.235f, 0.56f}, 0.008f);
    float nail = sdf::ring(q, {0, 0.07f}, 0.03f, 0.006f);
    nail = sdf::intersect(nail, q.y - 0.07f);
    float thumbLine = sdf::segment(q, {-0.05f, 0.52f}, {-0.04f, 0.62f}, 0.008f);
    return std::min(std::min(std::min(c1, c2), std::min(c3, nail)), thumbLine);
}

// The two frames share the target; the second presses it and sends ripples.
void tutorialFrame(Output& out, bool pressed) {
    Canvas cv(256, 256, 3);
    const vec2 target{0.34f, 0.28f};
    const Rgba ink = rgb8(60, 36, 24);

    // The target: a soft white disc with a ring, brighter when pressed.
    if (pressed) {
        cv.fill([&](vec2 p) { return sdf::ring(p, target, 0.25f, 0.014f); }, Rgba(1, 1, 1, 0.35f));
        cv.fill([&](vec2 p) { return sdf::ring(p, target, 0.19f, 0.018f); }, Rgba(1, 1, 1, 0.65f));
    }
    cv.shadow([&](vec2 p) { return sdf::circle(p, target, 0.12f); }, {0, 0.01f}, 0.03f, Rgba(0, 0, 0, 0.25f));
    cv.fill([&](vec2 p) { return sdf::circle(p, target, 0.12f); }, Rgba(1, 1, 1, pressed ? 0.95f : 0.55f));
    cv.fill([&](vec2 p) { return sdf::ring(p, target, 0.12f, 0.014f); }, Rgba(1, 1, 1, 1));
    if (pressed) {
        cv.fill([&](vec2 p) { return sdf::circle(p, target, 0.065f); }, rgb8(255, 196, 90));
    }

    // The hand: hovering it is larger, higher and casts a shadow further away.
    const float scale = pressed ? 0.68f : 0.73f;
    const vec2 tip = pressed ? target + vec2(0.005f, 0.01f) : target + vec2(0.05f, 0.07f);
    const float turn = -0.45f;
    auto local = [&](vec2 p) { return sdf::rotate(p - tip, -turn) / scale; };
    auto handD = [&](vec2 p) { return hand(local(p)) * scale; };
    auto cuffD = [&](vec2 p) { return cuff(local(p)) * scale; };
    const vec2 shadowOffset = pressed ? vec2(0.02f, 0.025f) : vec2(0.07f, 0.08f);
    cv.shadow([&](vec2 p) { return std::min(handD(p), cuffD(p)); }, shadowOffset, 0.03f, Rgba(0, 0, 0, 0.28f));

    cv.fill([&](vec2 p) { return handD(p) - 0.014f; }, ink);
    cv.fillWith(handD, [&](vec2 p) {
        vec2 q = local(p);
        // Light from the upper left: the finger's left side is brightest.
        float shade = 1.0f - 0.18f * smoothstep(-0.1f, 0.35f, q.x) - 0.08f * smoothstep(0.3f, 0.7f, q.y);
        return Rgba(rgb8(255, 244, 230).rgb() * shade, 1);
    });
    cv.fill([&](vec2 p) { return creases(local(p)) * scale; }, ink.withAlpha(0.7f));
    cv.fill([&](vec2 p) { return cuffD(p) - 0.014f; }, ink);
    cv.fillWith(cuffD, [&](vec2 p) {
        float y = local(p).y;
        return Rgba(mix3(rgb8(70, 120, 200).rgb(), rgb8(40, 80, 160).rgb(), smoothstep(0.76f, 0.9f, y)), 1);
    });
    out.png(pressed ? "Sprites/tutorial2" : "Sprites/tutorial1", cv);
}

}  // namespace

void bakeGameSprites(Output& out) {
    shadow(out);
    susam(out);
    tutorialFrame(out, false);
    tutorialFrame(out, true);
}

}  // namespace bake

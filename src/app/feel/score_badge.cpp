/*
 * Each step animates the number's punch, then moves the badge, a world object, beside the label, a
 * canvas one. The canvas point becomes a screen pixel, the pixel a camera ray, and the badge is
 * set on that ray at a fixed depth. The punch runs even when the badge or the camera is missing.
 */
#include "app/feel/score_badge.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/portable_math.h"
#include "platform/transform.h"

namespace simit::app {

namespace {
constexpr float kGap = 10;        // canvas units between the badge and the number
constexpr float kBadgeHalf = 24;  // half the badge's width on the canvas
const Color kGlow = Color::rgb8(255, 214, 92);

Color mix(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
}  // namespace

Vector2 ScoreBadge::badgeCanvasPoint() const {
    const Text* t = score_.get();
    const RectTransform* r = t ? t->gameObject().getComponent<RectTransform>() : nullptr;
    if (!t || !r) return {0, 0};
    // Bold digits of this font are about 0.6 of the size wide.
    const float halfNumber = static_cast<float>(std::max<std::size_t>(t->text.size(), 1)) * t->fontSize * 0.3f;
    // For "12" at size 50 the half width is 2 * 50 * 0.3 = 30, which puts the badge's centre 30 +
    // 10 + 24 = 64 units left of the label's centre.
    const Rect& s = r->rect();
    return {s.center().x - halfNumber - kGap - kBadgeHalf, s.center().y};
}

void ScoreBadge::step(float dt, const Screen& screen) {
    const Vector2 screenPixels = screen.size();
    Text* t = score_.get();
    GameObject* badge = badge_.get();
    Camera* cam = camera_.get();
    if (t) {
        punch_.step(dt);
        const float k = punch_.progress();
        // Zero at both k = 0 and k = 1, which means scale 1 and plain white; at k = 0.5 it is
        // 0.75, a scale of 1.3.
        const float bump = portable::sin(k * kPi) * (1 - k * 0.5f);  // up fast, settle back
        t->transform().setLocalScale(Vector3(1 + 0.4f * bump, 1 + 0.4f * bump, 1));
        t->color = mix(Color::white(), kGlow, bump);
    }
    if (!badge || !cam || !t || screenPixels.x <= 0) return;
    const Vector2 pixel = UiSystem::canvasToScreen(badgeCanvasPoint(), screen);
    const Ray ray = cam->screenPointToRay(pixel, screenPixels);
    Transform& camT = cam->transform();
    const float along = glm::dot(ray.direction, camT.forward());
    if (along <= 1e-4f) return;
    // Dividing by along measures kDepth on the view axis instead of along the slanted ray: with
    // along = 0.8 the badge goes 10 units down the ray to be 8 deep.
    badge->transform().setPosition(ray.origin + ray.direction * (kDepth / along));
}

}  // namespace simit::app

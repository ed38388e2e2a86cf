/*
 * Shows a hunting fork in two ways, both driven by one timer that `sent` starts and `step`
 * advances. While the fork is out of view, a mark slides along the canvas to the fork's projected
 * x, growing and pulsing with progress; meanwhile the fork's shadow spreads and, late on, its mesh
 * child trembles. `attach` must come first, since the other methods reach the scene through the
 * references it stores. `stopped` ends the hunt and puts these looks back.
 */
#include "app/feel/fork_warning.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/game_object.h"
#include "platform/portable_math.h"
#include "platform/transform.h"

namespace simit::app {

namespace {
constexpr float kMarkWidth = 24;  // canvas units

// A fork seen from above, tines up: white on clear, tinted by the image's colour.
std::shared_ptr<Sprite> forkSprite() {
    auto tex = std::make_shared<Texture>();
    tex->name = "fork mark";
    tex->width = 24;
    tex->height = 64;
    tex->repeat = false;
    tex->rgba.assign(static_cast<std::size_t>(tex->width * tex->height) * 4, 0);
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &tex->rgba[static_cast<std::size_t>(y * tex->width + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    };
    // Each tine is 4 texels wide with a gap of 2: they start at x = 1, 7, 13 and 19, so the last
    // ends at 23, inside the 24 wide texture.
    for (int tine = 0; tine < 4; ++tine) fill(1 + tine * 6, 0, 5 + tine * 6, 24);  // tines from the top
    fill(1, 22, 23, 30);   // their bridge
    fill(9, 30, 15, 64);   // the handle
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    return s;
}

// A tremble that shakes the fork every way, at rates apart.
const Shake kTremble{{1, 0.5f, 1}, {83, 61, 97}, {0, 0.7f, 2.1f}};
}  // namespace

void ForkWarning::attach(Image& mark, Ref<GameObject> fork, Ref<GameObject> forkShadow, Ref<Camera> camera) {
    fork_ = fork;
    forkShadow_ = forkShadow;
    camera_ = camera;
    mark.sprite = forkSprite();
    mark.preserveAspect = true;
    mark.enabled = false;
    mark_ = &mark;
}

// A second call during a hunt restarts the timer with the new duration.
void ForkWarning::sent(float duration_s) {
    hunting_ = true;
    hunt_.start(duration_s);
}

// Without a hunt this does nothing, so repeated calls are harmless.
void ForkWarning::stopped() {
    if (!hunting_) return;
    hunting_ = false;
    rest();
}

// Each reference is checked on its own, so the remaining looks are still reset when one object is
// gone.
void ForkWarning::rest() {
    if (GameObject* f = fork_.get())
        if (Transform* look = f->transform().child(0)) look->setLocalPosition({0, 0, 0});
    if (GameObject* s = forkShadow_.get()) s->transform().setLocalScale(Vector3(1));
    if (Image* m = mark_.get()) m->enabled = false;
}

// Grows with the time left to run: at progress 0.85, k is 0.5 and the amplitude 0.13; it starts at
// 0.06 and ends at 0.2. Earlier in the hunt the offset is zero.
Vector3 ForkWarning::trembleOffset() const {
    if (!hunting_ || progress() < kLastStretch) return {0, 0, 0};
    const float k = (progress() - kLastStretch) / (1 - kLastStretch);
    const float a = 0.06f + 0.14f * k;
    return kTremble.at(hunt_.age_s(), a);
}

// An empty rectangle stands for a mark that is gone or has no RectTransform.
Rect ForkWarning::markArea() const {
    const Image* m = mark_.get();
    const RectTransform* r = m ? m->gameObject().getComponent<RectTransform>() : nullptr;
    return r ? r->rect() : Rect{};
}

bool ForkWarning::markShown() const {
    const Image* m = mark_.get();
    return m && m->enabled;
}

void ForkWarning::step(float dt, const Screen& screen) {
    const Vector2 screenPixels = screen.size();
    if (!hunting_) return;
    hunt_.step(dt);
    GameObject* fork = fork_.get();
    if (!fork) return;
    const float p = progress();
    // Set every step, zero offset included, so the mesh child sits at its origin until the last
    // stretch.
    if (Transform* look = fork->transform().child(0)) look->setLocalPosition(trembleOffset());
    if (GameObject* s = forkShadow_.get()) s->transform().setLocalScale(Vector3(1 + 1.2f * ease(Ease::OutCubic, p)));

    Image* mark = mark_.get();
    Camera* cam = camera_.get();
    if (!mark || !cam || screenPixels.x <= 0) return;
    const Vector3 sp = cam->worldToScreenPoint(fork->transform().position(), screenPixels);
    // A point behind the camera can still project inside the screen's bounds, so z has to be
    // positive as well.
    const bool inView = sp.z > 0 && sp.x >= 0 && sp.x <= screenPixels.x && sp.y >= 0 && sp.y <= screenPixels.y;
    mark->enabled = !inView;
    if (inView) return;
    // Behind the camera a point's screen x comes out mirrored.
    const float px = sp.z > 0 ? sp.x : screenPixels.x - sp.x;
    // Only x matters here, as the mark keeps its own height; the projection is in pixels while the
    // layout works in canvas units.
    const Vector2 c = UiSystem::screenToCanvas({px, 0}, screen);
    const float width = UiSystem::fit(screen).size.x;
    const float x = std::clamp(c.x, kMarkWidth, width - kMarkWidth);
    // The first factor grows the mark from 0.9 to 1.4 over the hunt; the second makes it pulse by
    // 12 percent either way, faster as progress rises.
    const float urgency = (0.9f + 0.5f * p) * (1 + 0.12f * portable::sin(hunt_.age_s() * (6 + 16 * p)));
    Transform& t = mark->transform();
    if (auto* r = mark->gameObject().getComponent<RectTransform>()) {
        // Where its table puts it (on the play panel, which stands on the banner), without this
        // frame's move sideways.
        const float home = r->rect().center().x - t.localPosition().x;
        // With the mark's centre at 300 and a local x of 50, home is 250; a target of 400 then
        // gives a local x of 150. Leaving the old offset in would make the mark drift from frame
        // to frame.
        t.setLocalPosition({x - home, 0, 0});
    }
    t.setLocalScale({urgency, urgency, 1});
    mark->color.a = 0.55f + 0.45f * p;
}

}  // namespace simit::app

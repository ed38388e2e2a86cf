#include "app/feel/crumb_burst.h"

#include <cmath>

#include "platform/portable_math.h"
#include "platform/transform.h"

namespace simit::app {

namespace {
constexpr float kGravity = 30;     // units per second squared
constexpr float kTableTop = 0.03f;  // crumbs come to rest just above the table
const Color kSesame = Color::rgb8(236, 186, 104);  // toasted, to read on a pale cloth
}  // namespace

void CrumbBurst::build(Scene& scene, Transform& parent, std::shared_ptr<Sprite> crumb) {
    for (int i = 0; i < kCrumbs; ++i) {
        GameObject& o = scene.createObject("BURST_CRUMB", &parent);
        o.transform().setPosition({0, 100, 0});
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = crumb;
        r.color = kSesame;
        r.enabled = false;
        r.sortingOrder = 5;  // over the table's own crumbs and shadows
        crumbs_[static_cast<std::size_t>(i)].sprite = &r;
    }
}

void CrumbBurst::burst(Vector3 where) {
    life_.start();
    for (int i = 0; i < kCrumbs; ++i) {
        Crumb& c = crumbs_[static_cast<std::size_t>(i)];
        SpriteRenderer* r = c.sprite.get();
        if (!r) continue;
        // Evenly round the circle, each a little off, thrown up and out.
        const float a = 2 * kPi * (static_cast<float>(i) + rng_.value()) / kCrumbs;
        const float out = 4 + 7 * rng_.value();
        c.velocity = {portable::sin(a) * out, 7 + 8 * rng_.value(), portable::cos(a) * out};
        c.size = 1.4f + 1.2f * rng_.value();
        r->transform().setPosition(where);
        r->transform().setLocalScale(Vector3(c.size));
        r->color.a = 1;
        r->enabled = true;
    }
}

void CrumbBurst::step(float dt, const Transform* camera) {
    if (!running()) return;
    life_.step(dt);
    const float t = life_.progress();
    const float alpha = life_.fading(Ease::InCubic);
    for (Crumb& c : crumbs_) {
        SpriteRenderer* r = c.sprite.get();
        if (!r) continue;
        if (!running()) {
            r->enabled = false;
            continue;
        }
        Transform& tr = r->transform();
        Vector3 p = tr.position();
        c.velocity.y -= kGravity * dt;
        p += c.velocity * dt;
        if (p.y < kTableTop) {
            p.y = kTableTop;
            c.velocity = {0, 0, 0};
        }
        tr.setPosition(p);
        if (camera) tr.setRotation(camera->rotation());  // a crumb in the air faces the view
        tr.setLocalScale(Vector3(c.size * (1 - 0.4f * t)));
        r->color.a = alpha;
    }
}

int CrumbBurst::visibleCount() const {
    int n = 0;
    for (const Crumb& c : crumbs_)
        if (const SpriteRenderer* r = c.sprite.get(); r && r->enabled && r->color.a > 0) ++n;
    return n;
}

}  // namespace simit::app

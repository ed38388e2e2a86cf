// A burst of sesame crumbs where the leaping bagel meets the treat: a fixed
// pool of crumb sprites under the play root, thrown up and out, falling back
// onto the table and fading. Nothing is made or destroyed after set-up. The
// spread comes from the burst's own generator, never the engine's shared
// one, so the play draws the same numbers with or without it. Main thread.
#pragma once

#include <array>

#include "platform/envelope.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace simit::app {

class CrumbBurst {
public:
    static constexpr int kCrumbs = 28;
    static constexpr float kLife_s = 0.8f;

    // Makes the pool under `parent` (hidden until a burst).
    void build(Scene& scene, Transform& parent, std::shared_ptr<Sprite> crumb);
    void burst(Vector3 where);
    // Moves the crumbs of a running burst; they turn to face `camera`.
    void step(float dt, const Transform* camera);
    bool running() const { return !life_.done(); }
    // Crumbs drawn now (tests).
    int visibleCount() const;

private:
    struct Crumb {
        Ref<SpriteRenderer> sprite;
        Vector3 velocity{0, 0, 0};
        float size = 1;
    };
    std::array<Crumb, kCrumbs> crumbs_{};
    Random rng_{20261223u};
    Envelope life_{kLife_s};
};

}  // namespace simit::app

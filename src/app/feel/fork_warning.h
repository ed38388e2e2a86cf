// The fork's hunt made visible: from the moment the fork sets off, a fork
// mark at the bottom edge of the screen shows where it comes from while it
// is still out of view, and grows more urgent as it nears; in the last
// stretch the fork trembles and its shadow spreads. Only looks: the fork's
// own transform, which the hunt moves, is never touched (the tremble moves
// its mesh child). Main thread.
#pragma once

#include "platform/engine.h"
#include "platform/envelope.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace simit::app {

class ForkWarning {
public:
    // The share of the hunt's time after which the fork trembles.
    static constexpr float kLastStretch = 0.7f;

    // `mark` stands at the bottom middle of the play panel; it is moved under the fork.
    void attach(Image& mark, Ref<GameObject> fork, Ref<GameObject> forkShadow, Ref<Camera> camera);
    void sent(float duration_s);
    void stopped();
    void step(float dt, const Screen& screen);
    bool hunting() const { return hunting_; }
    // Share of the hunt's time gone, 0 to 1.
    float progress() const { return hunt_.life_s() > 0 ? hunt_.progress() : 0.0f; }
    bool markShown() const;
    // The mark's rectangle after the last layout, canvas units.
    Rect markArea() const;
    Vector3 trembleOffset() const;

private:
    void rest();

    Ref<GameObject> fork_;
    Ref<GameObject> forkShadow_;
    Ref<Camera> camera_;
    Ref<Image> mark_;
    bool hunting_ = false;
    Envelope hunt_{0};  // as long as the hunt
};

}  // namespace simit::app

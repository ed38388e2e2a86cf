// The tutorial hand as a screen overlay near the bottom of the play panel,
// shown in a player's first runs (while the guide line is) until the run's
// first point. It shows whichever tutorial frame the round controller has
// put in its tutorial renderer (which itself draws nothing), and it keeps
// clear of the bagels and the treat: of a few places along the bottom it
// takes the first that covers none of them, and hides when none is free.
// Main thread.
#pragma once

#include <array>

#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

class GameController;

namespace simit::app {

class TutorialHand {
public:
    static constexpr float kSideStep = 120;  // canvas units from the middle to a side place

    // `hand` stands at the bottom middle of the play panel; `frames` is the round controller's
    // tutorial renderer.
    void attach(Image& hand, Ref<SpriteRenderer> frames, Ref<Camera> camera);
    void setWanted(bool wanted) { wanted_ = wanted; }
    void step(float dt, const GameController& gc, const Screen& screen);
    bool shown() const;
    // The hand's rectangle on the canvas (after the last step).
    Rect area() const;
    // Canvas discs (centre, radius) of the bagels and the treat seen now.
    int coveredDiscs(const GameController& gc, const Screen& screen, std::array<Vector3, 3>& out) const;

private:
    Ref<Image> hand_;
    Ref<SpriteRenderer> frames_;
    Ref<Camera> camera_;
    bool wanted_ = false;
    float alpha_ = 0;
};

}  // namespace simit::app

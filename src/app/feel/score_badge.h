// The score and its badge as one group: the badge (a treat riding with the
// camera) is kept just left of the number wherever the score label is laid
// out and however wide the number is, and when a point lands the number pops
// and glows in the same frame as the badge's punch. Main thread.
#pragma once

#include "platform/engine.h"
#include "platform/envelope.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace simit::app {

class ScoreBadge {
public:
    // Depth of the badge in front of the camera, in world units.
    static constexpr float kDepth = 8;
    // How long the number's punch lasts.
    static constexpr float kPunch_s = 0.3f;

    void attach(Ref<GameObject> badge, Ref<Text> score, Ref<Camera> camera) {
        badge_ = badge;
        score_ = score;
        camera_ = camera;
    }
    void pointLanded() { punch_.start(); }
    void step(float dt, const Screen& screen);
    // Where the badge should sit on the canvas (its centre), for the current label and number.
    Vector2 badgeCanvasPoint() const;

private:
    Ref<GameObject> badge_;
    Ref<Text> score_;
    Ref<Camera> camera_;
    Envelope punch_{kPunch_s};
};

}  // namespace simit::app

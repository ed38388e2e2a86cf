// What a miss feels like: a short shake of the view and a dimming of the
// table, gone within half a second, no text. The shake is an offset put on
// the camera after the frame's play has run and taken off again once the
// frame is drawn, so the camera's follow, the physics and every rule see the
// camera exactly where the play put it. The dimming is a dark pane just in
// front of the camera, under the UI. Main thread.
#pragma once

#include "platform/engine.h"
#include "platform/envelope.h"
#include "platform/ref.h"
#include "platform/render.h"

namespace simit::app {

class MissJolt {
public:
    static constexpr float kShake_s = 0.35f;
    static constexpr float kDim_s = 0.5f;

    void build(Scene& scene, Camera& camera);
    void start() {
        shake_.start();
        dim_.start();
    }
    // After the frame's play: advance, then shake the camera for the drawing.
    void beforeDrawing(float dt);
    // After the drawing: the camera back exactly where the play left it.
    void afterDrawing();
    bool running() const { return !dim_.done(); }
    float dimAlpha() const;
    Vector3 shakeOffset() const;  // camera-local

private:
    Ref<Camera> camera_;
    Ref<MeshRenderer> pane_;
    Envelope shake_{kShake_s};
    Envelope dim_{kDim_s};
    bool shaken_ = false;
    Vector3 restPosition_{0, 0, 0};
};

}  // namespace simit::app

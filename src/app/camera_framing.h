// Fits the main camera's lens (its field of view and lens shift; never its
// place or direction, which the round controller moves) to the screen's
// shape. While the menu's 3D objects are shown, the play button, the tea
// glass and the spinning bagel fill the menu's stage rectangle; otherwise
// the play field (both bagels over the whole swing, the landing points, the
// treat's spots and the last stretch of the fork's way in) fills the play
// panel below the score, which stands above the banner. Runs every frame
// after the tweens (an engine pump); the fit for play depends
// only on the screen, since the follow camera comes to rest at the same
// place relative to the pair after every leap. Main thread only.
#pragma once

#include <span>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace simit::app {

struct Sphere {
    Vector3 centre;  // in camera space: x right, y up, z forward
    float radius = 0;
};

struct Lens {
    float fieldOfView = 60;
    Vector2 lensShift{0, 0};
};

// The lens that shows every sphere inside `target` (pixels, origin bottom left) on a screen of
// `screen` pixels, as large as it fits, centred in it. Spheres behind the camera are left out.
Lens fitLens(std::span<const Sphere> spheres, const Rect& target, Vector2 screen);

// The play field seen from the follow camera at rest, in its camera space: the waiting bagel,
// the swinging bagel along its whole swing, the mirrored landing points, where a treat may lie,
// and the fork over the last stretch of its way in.
const std::vector<Sphere>& playFieldAtRest();
// The same places in the world for the pair standing at `waiting` and `moving` (both bases).
std::vector<Sphere> playFieldInWorld(Vector3 waiting, Vector3 moving);

class CameraFraming : public Component {
public:
    Ref<Camera> camera;
    Ref<GameObject> menuRoot;      // the menu's 3D objects; framed while shown
    Ref<RectTransform> menuStage;  // where they are shown
    Ref<RectTransform> playArea;   // the play panel (above the banner)
    float scoreBand = 96;          // canvas units at the play panel's top kept for the score (tall canvas)

    // The screen rectangle (pixels) the play field is fitted into, and the menu's stage.
    Rect playTarget() const;
    Rect menuTarget() const;
    // Sets the lens for what is shown now.
    void frame();

protected:
    // Framed once a frame after the tweens have moved the camera and switched the screens (the
    // engine's pumps), so the frame drawn and the next frame's taps see the same lens.
    void onCreate() override;

private:
    void measureMenu();
    std::vector<Sphere> menuWorld_;  // the menu's objects where they rest, in the world
    bool measured_ = false;
};

}  // namespace simit::app

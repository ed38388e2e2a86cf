// What the keyboard's and the pad's focus needs in the scenes: a focus-only
// button that stands over a 3D control where the camera shows it (the menu's
// play button), and the ring drawn around the focused control. Main thread.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace simit::app {

// Keeps its UI rectangle over `target` as the main camera shows it (a square
// of `worldRadius` around the target's position) and its button reachable
// only while the target is shown. Its parent's rectangle must start at the
// canvas origin or be laid out before it (it reads the last layout).
class OverWorldObject : public Component {
public:
    Ref<GameObject> target;
    float worldRadius = 1;

protected:
    void onFrame() override;
};

// A focus-only button over `target`, under `parent`, calling `action`.
GameObject& buildWorldObjectButton(Scene& scene, Transform& parent, GameObject& target, float worldRadius,
                                   std::function<void()> action);

// The focus ring: four bars around the focused control, under the topmost canvas.
GameObject& buildFocusRing(Scene& scene, Transform& topCanvas);

}  // namespace simit::app

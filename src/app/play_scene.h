// The start scene for play: every object the round controller's scene fields
// point at (camera, fork with its shadow, the play and menu roots, the game
// and menu panels, the UI canvas with the score label, the score badge, the
// dark cover and the continue panel, the tutorial renderer), the event bus,
// the progress store and the replays (placed before the controller so the
// save is loaded first), kept in `folders`' data folder, and the controller
// itself. Call it inside Engine::assemble, after
// the object templates are registered; creation hooks run once the whole
// scene is built. Main thread only; a missing template or sprite leaves that
// object empty (the resource store logs it) and the scene is still complete.
#pragma once

#include "platform/paths.h"
#include "platform/ref.h"
#include "platform/scene.h"

class GameController;

namespace simit::app {

class CameraFraming;
class RoundFeel;

struct PlayScene {
    Ref<GameController> controller;
    Ref<GameObject> canvas;   // the UI canvas (the menu, shop and other panels go under it)
    Ref<GameObject> panelMENU;
    Ref<GameObject> containerMENU;
    Ref<CameraFraming> framing;  // the menu scene gives it the menu's stage
    Ref<RoundFeel> feel;
};

// Resting scale of the score badge: a punch of 1200 per axis pushes it by a third.
inline constexpr float kBadgeRestingScale = 3600;

PlayScene buildPlayScene(Scene& scene, const paths::Folders& folders);

}  // namespace simit::app

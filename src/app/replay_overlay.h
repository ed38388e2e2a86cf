// What a player sees over a replay: a line along the top ("Replay · tap to
// skip") and, over the whole screen, a button that skips it: a tap anywhere,
// or any key or pad button, and the menu comes back. When the replay is over
// the menu says how it ended (its score, as played), or that this version
// cannot show it. On a canvas of its own above the game and below the pause
// and the ads' overlay. Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui.h"

class GameController;

namespace simit::app {

class ReplayOverlay : public Component {
public:
    Ref<GameObject> screen;  // the skip button with its line

protected:
    void onFrame() override;
};

ReplayOverlay& buildReplayOverlay(Scene& scene, GameController& controller);

}  // namespace simit::app

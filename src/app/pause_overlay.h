// The pause a player comes back to: when the window regains its focus or the
// page is shown again (the engine says the player was away) in the middle of
// a run, the game does not go on under the player's hand. It stands still
// (the engine holds time) under a dimmed "Paused" screen until a tap
// anywhere on it, or Enter, Space, Escape or a pad's A, B or Start; that tap
// belongs to the pause alone and never leaps. Away from a run (the menu, a
// continue offer, an ad's card) the game simply goes on. Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace simit::app {

class PauseOverlay : public Component {
public:
    Ref<GameObject> screen;  // the dimmed full-screen button with its two lines

    bool shown() const;
    // The pause's button: the game goes on.
    void resume();

protected:
    void onFrame() override;

private:
    bool wasAway_ = false;
};

// Builds the pause on a canvas of its own, above the game and below the ads' overlay.
PauseOverlay& buildPauseOverlay(Scene& scene);

}  // namespace simit::app

// The play button's wait for the files a run needs. Where they stream in
// behind the menu (the web's later package: tables, sounds, the tutorial),
// a start asked for before they have all been handed over waits: a ring of
// dots around the play button fills as the download goes on, and the run
// starts by itself once everything is there. Never a run with a table
// missing its wood or a silent catch. Main thread.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace simit::app {

class PlayWait : public Component {
public:
    std::vector<Ref<Image>> dots;  // around the button, clockwise from the top
    Ref<GameObject> ring;

    // True when the start must wait (the run then starts from here, later).
    bool holdStart();
    bool waiting() const { return waiting_; }

protected:
    void onFrame() override;

private:
    void showFill(float fraction);
    bool waiting_ = false;
};

// The ring over `playButton`, under `parent` (the menu's canvas); the menu's start asks it first.
PlayWait& buildPlayWait(Scene& scene, Transform& parent, GameObject& playButton);

}  // namespace simit::app

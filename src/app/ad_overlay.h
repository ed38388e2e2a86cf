// What the simulated ad networks put over the game, as UI on a canvas of its
// own above everything: the banner strip along the bottom (as tall as the ads
// service says) and the full-screen card of an interstitial or a rewarded
// video ("Advertisement", a countdown, a close control once allowed). While a
// card is shown it holds the input, as an ad on a phone does: the game sees
// no touches. Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace simit::app {

class AdOverlay : public Component {
public:
    Ref<GameObject> banner;
    Ref<GameObject> card;
    Ref<Text> countdown;
    Ref<GameObject> closeButton;
    Ref<Text> kind;

protected:
    void onFrame() override;
};

// Builds the overlay canvas and registers its input gate with the engine.
AdOverlay& buildAdOverlay(Scene& scene);

}  // namespace simit::app

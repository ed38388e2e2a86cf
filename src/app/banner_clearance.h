// Keeps the screens above the banner at every window shape: the play panel
// stands on the banner's top edge, and the menu's lift (made once at launch)
// is made again whenever the banner's height in canvas units changes since
// (another window shape, the other ad network's banner). Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace simit::app {

class BannerClearance : public Component {
public:
    Ref<RectTransform> playPanel;
    Ref<RectTransform> menuPanel;

    // The banner's height in canvas units on the engine's screen now.
    static float bannerHeight();

protected:
    void onFrame() override;
};

}  // namespace simit::app

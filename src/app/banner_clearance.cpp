#include "app/banner_clearance.h"

#include <cmath>

#include "front/menu_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "services/ads_controller.h"

namespace simit::app {

float BannerClearance::bannerHeight() {
    const Screen& screen = engine().screen();
    return UiSystem::fromWidthUnits(AdsController::adHeight(), screen);
}

void BannerClearance::onFrame() {
    const float lift = bannerHeight();
    if (RectTransform* play = playPanel.get()) play->offsetMin.y = lift;
    // Before the launch has lifted the menu it is left to the launch.
    if (RectTransform* menu = menuPanel.get(); menu && menu->offsetMin.y > 0 && std::fabs(menu->offsetMin.y - lift) > 0.01f)
        MenuController::Instance().RearrangeContentForBanner();
}

}  // namespace simit::app

// The simulated ads as the desktop front end sees them: install both networks
// at assembly, then per frame ask which full-screen card is up (to draw it),
// press its close control from input, and whether a banner strip is visible
// (drawn at the bottom, as tall as AdsController::adHeight() says; platform
// code cannot call the service, so the program's assembly hands that over
// with setBannerHeightSource). Main thread only.
#pragma once

#include <functional>

#include "platform/ads/simulated_config.h"
#include "platform/ads/simulated_card.h"

namespace simit {
class Engine;
}

namespace simit::ads {

// Provides MainThreadQueue, FirstNetwork and SecondNetwork (simulated) on the engine.
void installSimulatedNetworks(Engine& engine, const SimulatedAdsConfig& config);

// The card on screen, or nullptr when none is.
const AdCard* shownCard(const Engine& engine);
// Presses the close control of the card on screen; false when there is none or it is not allowed yet.
bool pressCardClose(Engine& engine);
bool bannerVisible(const Engine& engine);

// The banner strip to draw: whether one is up and how tall it is.
struct BannerStrip {
    bool visible = false;
    float height = 0;  // units of a canvas 400 across the screen's width, as adHeight(); 0 without a source
};
void setBannerHeightSource(Engine& engine, std::function<float()> height);
BannerStrip bannerStrip(const Engine& engine);

}  // namespace simit::ads

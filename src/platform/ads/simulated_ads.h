// The simulated ads as the desktop front end sees them: install both networks
// at assembly, then per frame ask which full-screen card is up (to draw it),
// press its close control from input, and whether a banner strip is visible
// (drawn at the bottom, as tall as AdsController::adHeight() says).
// Main thread only.
#pragma once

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

}  // namespace simit::ads

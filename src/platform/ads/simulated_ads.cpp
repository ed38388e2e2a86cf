/*
 * Puts both simulated networks behind one set of calls. Card calls try the first network, then the
 * second, and an absent network counts as showing nothing. The banner's height comes from a
 * callback kept on the engine.
 */
#include "platform/ads/simulated_ads.h"

#include "platform/ads/simulated_first_network.h"
#include "platform/ads/simulated_second_network.h"
#include "platform/engine.h"

namespace simit::ads {

void installSimulatedNetworks(Engine& engine, const SimulatedAdsConfig& config) {
    MainThreadQueue::of(engine);
    SimulatedFirstNetwork::install(engine, config);
    SimulatedSecondNetwork::install(engine, config);
}

const AdCard* shownCard(const Engine& engine) {
    if (auto* n = engine.get<SimulatedFirstNetwork>(); n && n->card().shown) return &n->card();
    if (auto* n = engine.get<SimulatedSecondNetwork>(); n && n->card().shown) return &n->card();
    return nullptr;
}

bool pressCardClose(Engine& engine) {
    // The order must match shownCard(), so that with two cards up the press would reach the one it
    // reports.
    if (auto* n = engine.get<SimulatedFirstNetwork>(); n && n->card().shown) return n->pressClose();
    if (auto* n = engine.get<SimulatedSecondNetwork>(); n && n->card().shown) return n->pressClose();
    return false;
}

bool bannerVisible(const Engine& engine) {
    auto* a = engine.get<SimulatedFirstNetwork>();
    auto* b = engine.get<SimulatedSecondNetwork>();
    return (a && a->bannerVisible()) || (b && b->bannerVisible());
}

namespace {
// Wrapping the callback gives it a type of its own, by which the engine can find it.
struct BannerHeightSource {
    std::function<float()> height;
};
}  // namespace

void setBannerHeightSource(Engine& engine, std::function<float()> height) {
    engine.provide<BannerHeightSource>(std::make_shared<BannerHeightSource>(BannerHeightSource{std::move(height)}));
}

BannerStrip bannerStrip(const Engine& engine) {
    BannerStrip strip;
    strip.visible = bannerVisible(engine);
    // The callback runs only while a banner is up; with no source, an empty function or no banner
    // the height stays 0.
    if (auto* source = engine.get<BannerHeightSource>(); source && source->height && strip.visible)
        strip.height = source->height();
    return strip;
}

}  // namespace simit::ads

// A simulated second ad network for the desktop build and tests. Initialising
// takes the configured delay of game time; then each placement (the default
// one, "rewardedVideo", "banner") loads after the delay and fills at the
// configured rate, telling the listeners it is ready or, on no fill, reporting
// an error and trying again later. Showing a placement puts the full-screen
// card up and reports start and finish (closed before the countdown ends:
// skipped; a placement that is not ready: failed). The banner is visible while
// shown and the network is initialised. Listener calls go through the
// MainThreadQueue and reach only the listeners registered at delivery.
// install() provides it as the SecondNetwork seam and pumps it every frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/main_thread_queue.h"
#include "platform/ads/second_network.h"
#include "platform/ads/simulated_card.h"
#include "platform/ads/simulated_config.h"
#include "platform/random.h"

namespace simit {
class Engine;
}

namespace simit::ads {

class SimulatedSecondNetwork : public SecondNetwork, public std::enable_shared_from_this<SimulatedSecondNetwork> {
public:
    static constexpr const char* kDefaultPlacement = "video";

    SimulatedSecondNetwork(SimulatedAdsConfig config, std::shared_ptr<MainThreadQueue> queue);

    void addListener(SecondNetworkListener* listener) override;
    void removeListener(SecondNetworkListener* listener) override;
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady() const override { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placementId) const override;
    void show() override { show(kDefaultPlacement); }
    void show(const std::string& placementId) override;
    void setBannerPosition(BannerAnchor anchor) override { bannerAnchor_ = anchor; }
    void showBanner(const std::string& placementId) override;
    void hideBanner() override { bannerShown_ = false; }

    void update(double now_s);

    const AdCard& card() const { return card_.card(); }
    bool pressClose();
    bool bannerVisible() const { return bannerShown_ && initialized_; }
    BannerAnchor bannerAnchor() const { return bannerAnchor_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }
    void forceFill(Fill f) { config_.force = f; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    static std::shared_ptr<SimulatedSecondNetwork> install(Engine& engine, const SimulatedAdsConfig& config);

private:
    enum class State { Idle, Loading, Ready };
    struct Placement {
        State state = State::Idle;
        double due_s = 0;
    };
    void load(const std::string& placementId, double delay_s);
    bool draw();
    double now() const;
    void deliver(std::function<void(SecondNetworkListener&)> call);

    SimulatedAdsConfig config_;
    std::shared_ptr<MainThreadQueue> queue_;
    Random rng_;
    std::vector<SecondNetworkListener*> listeners_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initDue_s_ = 0;
    double now_s_ = 0;
    double lastUpdate_s_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, Placement> placements_;
    SimulatedCard card_;
    std::string cardPlacement_;
    bool bannerShown_ = false;
    BannerAnchor bannerAnchor_ = BannerAnchor::BottomCenter;
    std::string bannerPlacement_;
};

}  // namespace simit::ads

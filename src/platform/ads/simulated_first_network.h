// A simulated first ad network for the desktop build and tests: loads finish
// after the configured delay of game time and fill at the configured rate;
// shown interstitials and rewarded ads put the full-screen card up and report
// through their events; the banner is visible while shown and loaded (the
// desktop draws it as a strip as tall as the ads service's adHeight()).
// Every event goes through the MainThreadQueue, as a real SDK's would.
// install() provides it as the FirstNetwork seam and pumps it every frame.
// Main thread only (apart from the queue).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/first_network.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/ads/simulated_card.h"
#include "platform/ads/simulated_config.h"
#include "platform/random.h"

namespace simit {
class Engine;
}

namespace simit::ads {

class SimulatedFirstNetwork : public FirstNetwork, public std::enable_shared_from_this<SimulatedFirstNetwork> {
public:
    SimulatedFirstNetwork(SimulatedAdsConfig config, std::shared_ptr<MainThreadQueue> queue);

    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;

    // Completes due loads and advances the card to game time `now_s`.
    void update(double now_s);

    const AdCard& card() const { return card_.card(); }
    bool pressClose();
    bool bannerVisible() const;
    void forceFill(Fill f) { config_.force = f; }
    const SimulatedAdsConfig& config() const { return config_; }

    // What was asked for, for tests: the ad unit ids made and the requests loaded,
    // the latest kRecordLimit of each (a long session must not grow them).
    static constexpr std::size_t kRecordLimit = 64;
    struct Made {
        std::string kind;  // "banner", "interstitial", "rewarded"
        std::string adUnitId;
    };
    const std::vector<Made>& made() const { return made_; }
    const std::vector<AdRequest>& requests() const { return requests_; }
    bool isInitialized() const { return initialized_; }

    static std::shared_ptr<SimulatedFirstNetwork> install(Engine& engine, const SimulatedAdsConfig& config);

    // Used by the simulated ads themselves.
    using LoadDone = std::function<void(bool filled)>;
    void scheduleLoad(const std::string& kind, const AdRequest& request, LoadDone done);
    // Puts the card up for `ad` (kept alive until closed); false when another card is up.
    bool showCard(bool rewarded, std::shared_ptr<void> ad, std::function<void()> onCountdownEnd,
                  std::function<void(bool finished)> onClose);
    void post(std::function<void()> work) { queue_->post(std::move(work)); }
    void addBanner(std::weak_ptr<const BannerView> banner, std::function<bool()> visible);

private:
    bool draw();

    struct PendingLoad {
        LoadDone done;
        double due_s;
    };
    struct Banner {
        std::weak_ptr<const BannerView> view;
        std::function<bool()> visible;
    };
    SimulatedAdsConfig config_;
    std::shared_ptr<MainThreadQueue> queue_;
    Random rng_;
    double now_s_ = 0;
    double lastUpdate_s_ = 0;
    bool initialized_ = false;
    std::vector<PendingLoad> loads_;
    std::vector<Banner> banners_;
    SimulatedCard card_;
    std::shared_ptr<void> onScreen_;  // the ad whose card is up, kept alive until it closes
    std::function<void()> onCountdownEnd_;
    std::function<void(bool)> onClose_;
    std::vector<Made> made_;
    std::vector<AdRequest> requests_;
};

}  // namespace simit::ads

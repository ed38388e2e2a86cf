// The first ad network, as the ads service uses it: initialise; a banner view
// made with an ad unit id, a size and a position, then load, show and hide,
// with a load-failure event; interstitials (load, has-loaded, show); rewarded
// ads (load, has-loaded, show) with their six events. Ad requests name zero or
// more test devices.
//
// Reached through the engine seam engine().get<FirstNetwork>(); the program's
// assembly provides one (the simulated network on the desktop), tests attach
// their own. Ads are shared objects: the network keeps an ad that is on
// screen alive until it closes, so a replaced ad still delivers its events.
// Callers and callbacks: main thread only. Failures arrive as events with a
// message, never as exceptions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_event.h"

namespace simit::ads {

enum class BannerSize { Smart };  // full width, height adapted to the screen
enum class BannerPosition { Bottom };

struct AdRequest {
    std::vector<std::string> testDevices;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    AdEvent<AdErrorArgs> onAdFailedToLoad;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    AdEvent<AdArgs> onAdLoaded;
    AdEvent<AdErrorArgs> onAdFailedToLoad;
    AdEvent<AdArgs> onAdOpening;
    AdEvent<AdErrorArgs> onAdFailedToShow;
    AdEvent<RewardArgs> onUserEarnedReward;
    AdEvent<AdArgs> onAdClosed;
};

class FirstNetwork {
public:
    virtual ~FirstNetwork() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace simit::ads

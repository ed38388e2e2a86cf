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
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    AdEvent<AdErrorArgs> OnAdFailedToLoad;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    AdEvent<AdArgs> OnAdLoaded;
    AdEvent<AdErrorArgs> OnAdFailedToLoad;
    AdEvent<AdArgs> OnAdOpening;
    AdEvent<AdErrorArgs> OnAdFailedToShow;
    AdEvent<RewardArgs> OnUserEarnedReward;
    AdEvent<AdArgs> OnAdClosed;
};

class FirstNetwork {
public:
    virtual ~FirstNetwork() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace simit::ads

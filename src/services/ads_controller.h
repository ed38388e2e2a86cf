// The ads service: a banner at the bottom of the screen, an interstitial at
// the start of runs and rewarded videos on request, over two ad networks of
// which one at a time is current (chosen at random at launch, switched when it
// has nothing ready). It tells the game about rewarded videos only through
// the event bus (UPDATE_REWARD_BUTTON, REWARD_VIDEO_WATCHED) and the menu how
// tall the banner is (adHeight).
//
// The networks are the engine seams simit::ads::FirstNetwork and
// SecondNetwork; without one, that network's calls log once and do nothing.
// The deployment's ids belong to the engine: the program's assembly sets them
// through Configure() before the scene is built, and the accessors below read
// them. Main thread only: the networks' callbacks must arrive there (the
// MainThreadQueue carries them).
#pragma once

#include <memory>
#include <string>

#include "platform/ads/first_network.h"
#include "platform/ads/second_network.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "services/ads_config.h"
#include "services/singleton.h"


class AdsController : public Singleton<AdsController>, public simit::ads::SecondNetworkListener {
public:
    enum class AdProvider { Google = 0, Vuno = 1 };

    // The current engine's deployment values.
    static int INTERSTITIAL_PERIOD() { return config().interstitialPeriod; }
    static int INTERSTITIAL_SKIP_COUNT() { return config().interstitialSkipCount; }
    static const std::string& GAMEID_VUNO_ANDROID() { return config().gameIdVuno; }
    static const std::string& ADDID_ADMOB_ANDROID_BANNER() { return config().bannerId; }
    static const std::string& ADDID_ADMOB_ANDROID_INTERSTITIAL() { return config().interstitialId; }
    static const std::string& ADDID_ADMOB_ANDROID_REWARD() { return config().rewardId; }
    static const std::string& TEST_DEVICE_ID_ADMOB() { return config().testDeviceId; }
    static constexpr float CANVAS_WIDTH = 400.0f;

    // Hands the current engine its deployment values.
    static void Configure(const AdsConfig& config);
    static const AdsConfig& config();

    AdProvider provider = AdProvider::Vuno;
    std::shared_ptr<simit::ads::BannerView> bannerView_Google;
    std::shared_ptr<simit::ads::InterstitialAd> interstitial_Google;
    std::shared_ptr<simit::ads::RewardedAd> rewardedAd_Google;
    std::string gameId_VunoAds = GAMEID_VUNO_ANDROID();
    std::string rewardedVunoPlacementId = "rewardedVideo";
    bool testMode_VunoAds = false;
    int counterInterstitial = -INTERSTITIAL_SKIP_COUNT();

    void ShowBanner();
    void HideBanner();
    // In units of a canvas CANVAS_WIDTH across the screen's width. On a window
    // wider than the UI's portrait rectangle the banner is as tall as on a phone
    // held upright at the same scale and density (for both networks).
    static float adHeight();
    // True when an interstitial was shown (callers ignore it).
    bool CheckForInterstitial();
    bool isRewardVideoReady();
    void showRewardAdd();

    // The second network's listener interface.
    void OnVunoAdsReady(const std::string& placementId) override;
    void OnVunoAdsDidError(const std::string& message) override;
    void OnVunoAdsDidStart(const std::string& placementId) override;
    void OnVunoAdsDidFinish(const std::string& placementId, simit::ads::ShowResult showResult) override;

    // The first network's callbacks.
    void HandleBannerFailedToLoad_Google(const void* sender, const simit::ads::AdErrorArgs& args);
    void HandleRewardedAdLoaded_Google(const void* sender, const simit::ads::AdArgs& args);
    void HandleRewardedAdFailedToLoad_Google(const void* sender, const simit::ads::AdErrorArgs& args);
    void HandleRewardedAdOpening_Google(const void* sender, const simit::ads::AdArgs& args);
    void HandleRewardedAdFailedToShow_Google(const void* sender, const simit::ads::AdErrorArgs& args);
    void HandleRewardedAdClosed_Google(const void* sender, const simit::ads::AdArgs& args);
    void HandleUserEarnedReward_Google(const void* sender, const simit::ads::RewardArgs& args);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardedAd();
    simit::Routine ShowBannerWhenInitialized();
    void EnableRewardButton();
    void GiveRewardForVideo();

    simit::ads::FirstNetwork* first();
    simit::ads::SecondNetwork* second();
    simit::ads::AdRequest testDeviceRequest() const;

    simit::ads::SecondNetwork* registeredWith_ = nullptr;
    simit::LogOnce noNetworkFirst_;
    simit::LogOnce noNetworkSecond_;
};

/*
 * Runs banners, interstitials and rewarded videos over two networks, with `provider` naming the
 * current one. onCreate picks it at random and starts the first loads; the show methods then
 * switch it when the current network has nothing ready, and the choice stays for the calls that
 * follow, whatever kind of ad they concern. Google ads are objects made and loaded here ahead of
 * showing, while the Vuno side is asked by placement. Callbacks from both networks end in the same
 * two events on the bus, so listeners cannot tell which network served a video.
 */
#include "services/ads_controller.h"

#include "platform/engine.h"
#include "platform/per_engine.h"
#include "platform/ui.h"
#include "platform/log.h"
#include "services/event_manager.h"

using simit::ads::AdArgs;
using simit::ads::AdErrorArgs;
using simit::ads::RewardArgs;

// The engine gets a copy, so later changes to the caller's `config` have no effect. It must come
// before the controller is constructed: gameId_VunoAds and counterInterstitial take their values
// from the configuration at that point and do not follow it afterwards.
void AdsController::Configure(const AdsConfig& config) {
    simit::engine().provide<AdsConfig>(std::make_shared<AdsConfig>(config));
}

const AdsConfig& AdsController::config() { return simit::perEngine<AdsConfig>(); }

// Looked up on each call instead of being kept, so a network swapped in the engine is picked up.
// Null is an ordinary result that callers have to check.
simit::ads::FirstNetwork* AdsController::first() {
    auto* n = simit::engine().get<simit::ads::FirstNetwork>();
    if (!n) noNetworkFirst_.warning("[AD] The first ad network is not available; its ads are off");
    return n;
}

simit::ads::SecondNetwork* AdsController::second() {
    auto* n = simit::engine().get<simit::ads::SecondNetwork>();
    if (!n) noNetworkSecond_.warning("[AD] The second ad network is not available; its ads are off");
    return n;
}

// Used for interstitials and rewarded videos; the banner loads with an empty request.
simit::ads::AdRequest AdsController::testDeviceRequest() const {
    return simit::ads::AdRequest{{"SIMULATOR", TEST_DEVICE_ID_ADMOB()}};
}

void AdsController::onCreate() {
    // Nothing waits for the initialization to complete: the callback is empty and the requests
    // below follow at once.
    if (auto* f = first()) f->initialize([] {});

    static constexpr AdProvider kProviders[] = {AdProvider::Google, AdProvider::Vuno};
    provider = kProviders[simit::random().range(0, 2)];

    if (auto* s = second()) {
        // Listening starts before initialize(), so that a placement becoming ready during it is
        // not missed.
        s->addListener(this);
        registeredWith_ = s;
        s->initialize(gameId_VunoAds, testMode_VunoAds);
    }

    RequestBanner();
    RequestInterstitial();
    RequestRewardedAd();
}

void AdsController::onDestroy() {
    // The network seam outlives the scene in the program; a test may have swapped it, so only
    // the network registered with is told, and only while it is still the engine's.
    if (registeredWith_ && registeredWith_ == simit::engine().get<simit::ads::SecondNetwork>())
        registeredWith_->removeListener(this);
    registeredWith_ = nullptr;
}

void AdsController::RequestBanner() {
    auto* f = first();
    if (!f) return;
    bannerView_Google = f->createBanner(ADDID_ADMOB_ANDROID_BANNER(), simit::ads::BannerSize::Smart,
                                        simit::ads::BannerPosition::Bottom);
    if (!bannerView_Google) return;
    bannerView_Google->loadAd(simit::ads::AdRequest{});
    simit::Ref<AdsController> self(this);
    bannerView_Google->onAdFailedToLoad.subscribe([self](const void* sender, const AdErrorArgs& a) {
        if (self) self->HandleBannerFailedToLoad_Google(sender, a);
    });
}

void AdsController::RequestInterstitial() {
    auto* f = first();
    if (!f) return;
    // Replaces the interstitial held so far. No handlers are attached; CheckForInterstitial polls
    // isLoaded() instead.
    interstitial_Google = f->createInterstitial(ADDID_ADMOB_ANDROID_INTERSTITIAL());
    if (interstitial_Google) interstitial_Google->loadAd(testDeviceRequest());
}

// Makes a new ad object each time, so the handlers must be attached again on every call. It runs
// at creation and again from showRewardAdd.
void AdsController::RequestRewardedAd() {
    auto* f = first();
    if (!f) return;
    rewardedAd_Google = f->createRewardedAd(ADDID_ADMOB_ANDROID_REWARD());
    if (!rewardedAd_Google) return;
    // Handlers hold a checked handle: a video still on screen may call back after the service is gone.
    simit::Ref<AdsController> self(this);
    auto& ad = *rewardedAd_Google;
    ad.onAdLoaded.subscribe([self](const void* s, const AdArgs& a) {
        if (self) self->HandleRewardedAdLoaded_Google(s, a);
    });
    ad.onAdFailedToLoad.subscribe([self](const void* s, const AdErrorArgs& a) {
        if (self) self->HandleRewardedAdFailedToLoad_Google(s, a);
    });
    ad.onAdOpening.subscribe([self](const void* s, const AdArgs& a) {
        if (self) self->HandleRewardedAdOpening_Google(s, a);
    });
    ad.onAdFailedToShow.subscribe([self](const void* s, const AdErrorArgs& a) {
        if (self) self->HandleRewardedAdFailedToShow_Google(s, a);
    });
    ad.onUserEarnedReward.subscribe([self](const void* s, const RewardArgs& a) {
        if (self) self->HandleUserEarnedReward_Google(s, a);
    });
    ad.onAdClosed.subscribe([self](const void* s, const AdArgs& a) {
        if (self) self->HandleRewardedAdClosed_Google(s, a);
    });
    // Loading comes after the subscriptions, so that even an immediate result reaches the
    // handlers.
    ad.loadAd(testDeviceRequest());
}

// Both networks' banners are hidden first, since `provider` may have changed since the last one
// was shown. Google's banner is then shown at once, while Vuno's has to wait for its network in a
// routine.
void AdsController::ShowBanner() {
    if (provider == AdProvider::Vuno) {
        HideBanner();
        simit::log::info("[AD] Show >> Vuno Banner");
        simit::startRoutine(*this, ShowBannerWhenInitialized());
    } else {
        HideBanner();
        simit::log::info("[AD] Show >> Google Banner");
        if (bannerView_Google) bannerView_Google->show();
    }
}

simit::Routine AdsController::ShowBannerWhenInitialized() {
    // The routine belongs to this component and is dropped with it, so `this` stays valid.
    while (true) {
        auto* s = second();
        if (!s) co_return;
        // Checked before the first wait, so an initialized network gets its banner without the
        // half-second delay.
        if (s->isInitialized()) break;
        co_await simit::wait(0.5f);
    }
    // Time may have passed since ShowBanner hid the banners, so whatever has come up meanwhile is
    // hidden again.
    HideBanner();
    if (auto* s = second()) {
        s->setBannerPosition(simit::ads::BannerAnchor::BottomCenter);
        s->showBanner("banner");
    }
}

// Does not look at `provider`: the banner on screen may belong to the network that was current
// before a switch.
void AdsController::HideBanner() {
    if (bannerView_Google) bannerView_Google->hide();
    if (auto* s = second()) s->hideBanner();
}

namespace {

// The banner's height, in units of a canvas CANVAS_WIDTH across a screen of
// that size, as the networks size theirs.
float bannerOn(AdsController::AdProvider provider, float width, float height, float dpi) {
    if (provider == AdsController::AdProvider::Vuno) return 50.0f;
    // Pixels per density-independent unit (dp), which is one pixel at 160 dpi. A 1080 x 1920
    // screen at 480 dpi has scale 3 and is 640 dp high, so the banner is 50 dp or 150 pixels,
    // which gives 150 / 1080 * 400 = about 55.6 canvas units.
    const float scale = dpi / 160.0f;
    const float heightDp = height / scale;
    float bannerDp;
    // The limits belong to the lower step: exactly 720 dp still gives 50, and exactly 400 dp gives
    // 32.
    if (heightDp > 720.0f) bannerDp = 90.0f;
    else if (heightDp > 400.0f) bannerDp = 50.0f;
    else bannerDp = 32.0f;
    return scale * bannerDp / width * AdsController::CANVAS_WIDTH;
}

}  // namespace

// Depends on the current provider, so the height can change after a switch and a kept value goes
// stale.
float AdsController::adHeight() {
    const simit::Screen& screen = simit::engine().screen();
    const AdProvider provider = Instance().provider;
    const float width = static_cast<float>(screen.width);
    const simit::CanvasFit fit = simit::UiSystem::fit(screen);
    // A window wider than the portrait rectangle the UI fits: the banner is measured as on a
    // phone held upright at the UI's scale and the same density (the fitted rectangle), not as
    // a share of the whole width; the result is then stated across the whole width as usual.
    if (width > 0 && fit.safe.width > simit::UiSystem::kReferenceWidth * 1.0001f) {
        const float uprightWidth = simit::UiSystem::kReferenceWidth * fit.pixelsPerUnit;
        const float uprightHeight = simit::UiSystem::kReferenceHeight * fit.pixelsPerUnit;
        // The last factor turns units of the upright width into units of the whole window. With an
        // upright width of 600 pixels in a window of 1800, Vuno's 50 units become 50 * 600 / 1800
        // = about 16.7, and both stand for 75 pixels.
        return bannerOn(provider, uprightWidth, uprightHeight, screen.dpi) * uprightWidth / width;
    }
    return bannerOn(provider, width, static_cast<float>(screen.height), screen.dpi);
}

bool AdsController::CheckForInterstitial() {
    const int c = counterInterstitial;
    // The counter starts at minus the skip count. With a count of 1 it is -1: the first call
    // raises it to 0 and shows nothing, and the second is the first that may show an ad.
    if (c < 0) {
        counterInterstitial = c + 1;
        return false;
    }
    if (c % INTERSTITIAL_PERIOD() != 0) return false;

    auto* s = second();
    const bool googleLoaded = interstitial_Google && interstitial_Google->isLoaded();
    // At most one switch per call, because of the `else`. The target is tested again below: if
    // neither network is ready the call returns false, the counter keeps its value and `provider`
    // stays switched.
    if (provider == AdProvider::Google && !googleLoaded) provider = AdProvider::Vuno;
    else if (provider == AdProvider::Vuno && !(s && s->isReady())) provider = AdProvider::Google;

    if (provider == AdProvider::Vuno) {
        if (s && s->isReady()) {
            s->show();
            ++counterInterstitial;
            return true;
        }
    } else if (interstitial_Google && interstitial_Google->isLoaded()) {
        interstitial_Google->show();
        ++counterInterstitial;
        // The ad just shown is replaced by a new one, which starts loading now for a later chance.
        RequestInterstitial();
        return true;
    }
    return false;
}

// Asks the current network only and never switches. It can be false while the other network has a
// video, which showRewardAdd would turn to.
bool AdsController::isRewardVideoReady() {
    if (provider == AdProvider::Vuno) {
        auto* s = second();
        return s && s->isReady(rewardedVunoPlacementId);
    }
    return rewardedAd_Google && rewardedAd_Google->isLoaded();
}

void AdsController::showRewardAdd() {
    auto* s = second();
    const bool googleLoaded = rewardedAd_Google && rewardedAd_Google->isLoaded();
    // The same single switch as for interstitials, but Vuno is asked about the rewarded placement
    // by name.
    if (provider == AdProvider::Google && !googleLoaded) provider = AdProvider::Vuno;
    else if (provider == AdProvider::Vuno && !(s && s->isReady(rewardedVunoPlacementId)))
        provider = AdProvider::Google;

    if (provider == AdProvider::Vuno) {
        if (s && s->isReady(rewardedVunoPlacementId)) s->show(rewardedVunoPlacementId);
    } else {
        if (rewardedAd_Google && rewardedAd_Google->isLoaded()) rewardedAd_Google->show();
        // Runs even when no video was shown, so a call that found neither network ready and ended
        // on Google starts a fresh load. The Vuno branch requests nothing.
        RequestRewardedAd();
    }
}

// The event carries no argument; whether a video is ready has to be asked through
// isRewardVideoReady().
void AdsController::EnableRewardButton() { EventManager::TriggerEvent(EventType::UPDATE_REWARD_BUTTON); }
void AdsController::GiveRewardForVideo() { EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED); }

void AdsController::OnVunoAdsReady(const std::string& placementId) {
    // Other placements do not concern the reward button. The event goes out even while Google is
    // current.
    if (placementId == rewardedVunoPlacementId) EnableRewardButton();
}
void AdsController::OnVunoAdsDidError(const std::string&) {}
void AdsController::OnVunoAdsDidStart(const std::string&) {}
void AdsController::OnVunoAdsDidFinish(const std::string& placementId, simit::ads::ShowResult showResult) {
    switch (showResult) {
        case simit::ads::ShowResult::Failed: simit::log::warning("The ad did not finish due to an error."); break;
        case simit::ads::ShowResult::Finished:
            // The placement is checked because interstitials finish through this callback too and
            // must not earn a reward. Skipped and failed videos earn none either.
            if (placementId == rewardedVunoPlacementId) GiveRewardForVideo();
            break;
        case simit::ads::ShowResult::Skipped: break;
    }
}

void AdsController::HandleBannerFailedToLoad_Google(const void*, const AdErrorArgs& args) {
    simit::log::info("HandleFailedToReceiveAd event received with message: " + args.message);
    // Set before ShowBanner, which branches on it; in the other order the Google banner that
    // failed would be asked for again.
    provider = AdProvider::Vuno;
    ShowBanner();
}
void AdsController::HandleRewardedAdLoaded_Google(const void*, const AdArgs&) {
    simit::log::info("HandleRewardedAdLoaded event received");
    EnableRewardButton();
}
// Only logs: no new load is started from here.
void AdsController::HandleRewardedAdFailedToLoad_Google(const void*, const AdErrorArgs& args) {
    simit::log::info("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}
void AdsController::HandleRewardedAdOpening_Google(const void*, const AdArgs&) {
    simit::log::info("HandleRewardedAdOpening event received");
}
void AdsController::HandleRewardedAdFailedToShow_Google(const void*, const AdErrorArgs& args) {
    simit::log::info("HandleRewardedAdFailedToShow event received with message: " + args.message);
}
// Closing grants nothing, since a video can be closed before its end; the reward comes through
// HandleUserEarnedReward_Google alone.
void AdsController::HandleRewardedAdClosed_Google(const void*, const AdArgs&) {
    simit::log::info("HandleRewardedAdClosed event received");
}
// The reward's own arguments are ignored, so an earned reward raises the same event whatever they
// say.
void AdsController::HandleUserEarnedReward_Google(const void*, const RewardArgs&) { GiveRewardForVideo(); }

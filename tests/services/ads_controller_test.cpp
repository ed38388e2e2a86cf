/*
 * Runs the ad service frame by frame over two simulated ad networks and checks which network it
 * picks, when it falls back to the other, what it requests anew and which bus events it raises.
 * The fixture configures the ids first, then installs the networks, assembles the scene and starts
 * listening, and no frame runs until a test asks for one. Loads, video countdowns and banner
 * retries move on with those frames, so a test controls what has happened by how far it advances.
 * The starting provider is random, so tests that depend on it assign it themselves.
 * Provider::Google stands for the first network here and Provider::Vuno for the second.
 */
#include "services/ads_controller.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/main_thread_queue.h"
#include "platform/ads/simulated_ads.h"
#include "platform/ads/simulated_first_network.h"
#include "platform/ads/simulated_second_network.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/event_manager.h"

namespace {

using simit::LogLevel;
using simit::ads::Fill;
using simit::ads::ShowResult;
using Provider = AdsController::AdProvider;
// The step is fixed, so delays in the tests are counted in simulated time and do not depend on how
// fast the machine runs.
constexpr float kFrame = 1.0f / 60;

// The service in a scene with the bus, over the two simulated networks (each
// with its own delay and fill), counting the bus events it raises.
class AdsControllerTest : public ::testing::Test {
protected:
    // The ids have to be in place before launch(), because the service uses them for its first
    // requests while the scene is being assembled.
    void SetUp() override {
        AdsController::Configure({.gameIdVuno = "1234567",
                                  .bannerId = "pub-test/1",
                                  .interstitialId = "pub-test/2",
                                  .rewardId = "pub-test/3",
                                  .testDeviceId = "DEVICE-A"});
    }

    // The networks are installed before the scene is assembled, since the service initialises them
    // and makes its requests during assembly. The two listeners are added afterwards, which loses
    // no event: nothing loads until frames run. The delays cover loading on the first network and,
    // as the banner test shows, initialisation on the second.
    AdsController& launch(Fill firstFill = Fill::Always, Fill secondFill = Fill::Always, float firstDelay = 1,
                          float secondDelay = 1) {
        first = simit::ads::SimulatedFirstNetwork::install(engine, {.delay_s = firstDelay, .force = firstFill});
        second = simit::ads::SimulatedSecondNetwork::install(engine, {.delay_s = secondDelay, .force = secondFill});
        engine.assemble([](simit::Scene& s) {
            s.createObject("bus").addComponent<EventManager>();
            s.createObject("ads").addComponent<AdsController>();
        });
        EventManager::StartListening(EventType::UPDATE_REWARD_BUTTON,
                                     EventManager::ListenerNull([this] { ++readyEvents; }));
        EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED,
                                     EventManager::ListenerNull([this] { ++watchedEvents; }));
        return AdsController::Instance();
    }
    // Runs whole frames until the sum reaches the given time, so the engine may end up to about a
    // frame past it: 2.5 s is about 150 frames. Zero runs no frame.
    void advance(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.frame(kFrame);
    }
    // Counts ads created on the first network since launch, shown or not. The one made at creation
    // is included, so 1 means that nothing new was requested and 2 means one fresh request.
    std::size_t made(const std::string& kind) const {
        return static_cast<std::size_t>(std::count_if(first->made().begin(), first->made().end(),
                                                      [&](const auto& m) { return m.kind == kind; }));
    }

    // Declared first and so destroyed last, after the fixture has let go of its own pointers to
    // the networks.
    simit::Engine engine{7};
    std::shared_ptr<simit::ads::SimulatedFirstNetwork> first;
    std::shared_ptr<simit::ads::SimulatedSecondNetwork> second;
    // Raised when a rewarded ad becomes available on either network. A test may set it back to
    // zero to count from a later moment.
    int readyEvents = 0;
    int watchedEvents = 0;
};

// No frame runs in this test: everything checked here must already be true when assembly returns.
// The order of the requests matters too, as the ads are told apart by index: banner, interstitial,
// rewarded.
TEST_F(AdsControllerTest, CreationInitialisesBothNetworksAndRequestsTheFirstNetworksThreeAds) {
    AdsController& ads = launch();
    EXPECT_TRUE(first->isInitialized());
    EXPECT_EQ(second->gameId(), "1234567");
    EXPECT_FALSE(second->testMode());
    EXPECT_EQ(second->listenerCount(), 1u);
    ASSERT_EQ(first->made().size(), 3u);
    EXPECT_EQ(first->made()[0].adUnitId, "pub-test/1");
    EXPECT_EQ(first->made()[1].adUnitId, "pub-test/2");
    EXPECT_EQ(first->made()[2].adUnitId, "pub-test/3");
    ASSERT_EQ(first->requests().size(), 3u);
    EXPECT_TRUE(first->requests()[0].testDevices.empty());  // the banner's plain request
    const std::vector<std::string> devices{"SIMULATOR", "DEVICE-A"};
    EXPECT_EQ(first->requests()[1].testDevices, devices);
    EXPECT_EQ(first->requests()[2].testDevices, devices);
    // Starting at -1 is what makes the first run start free of ads: that call only raises the
    // counter to 0, and the next one may show an interstitial.
    EXPECT_EQ(ads.counterInterstitial, -1);
    EXPECT_EQ(ads.rewardedVunoPlacementId, "rewardedVideo");
}

// Tries up to 16 seeds and stops once both providers have turned up. The seeds are fixed, so the
// result is the same on every run. Each engine lives for one pass only, so Instance() is read
// while that pass's service exists.
TEST_F(AdsControllerTest, TheNetworkIsChosenAtRandomWithBothPossible) {
    std::set<Provider> seen;
    for (std::uint64_t seed = 1; seed <= 16 && seen.size() < 2; ++seed) {
        simit::Engine e(seed);
        simit::ads::installSimulatedNetworks(e, {});
        e.assemble([](simit::Scene& s) { s.createObject("ads").addComponent<AdsController>(); });
        seen.insert(AdsController::Instance().provider);
    }
    EXPECT_EQ(seen.size(), 2u);
}

// The height in dp is pixels * 160 / dpi, and it selects a banner of 32, 50 or 90 dp, with 400 and
// 720 dp still belonging to the smaller size. The result is scaled to a canvas 400 units wide. For
// 1080x1920 at 480 dpi: 1920 / 3 = 640 dp, so 50 dp = 150 px, and 150 / 1080 * 400 is about 55.6.
TEST_F(AdsControllerTest, AdHeightFollowsTheScreenInSinglePrecision) {
    AdsController& ads = launch();
    ads.provider = Provider::Google;
    const struct {
        int width, height;
        float dpi, expected;
    } cases[] = {
        {1080, 1920, 480, 150.0f / 1080 * 400},  // 640 dp: 50 dp, about 55.6
        {480, 800, 320, 2.0f * 32 / 480 * 400},  // exactly 400 dp: 32 dp
        {480, 802, 320, 2.0f * 50 / 480 * 400},  // 401 dp: 50 dp
        {480, 1440, 320, 2.0f * 50 / 480 * 400}, // exactly 720 dp: 50 dp
        {480, 1442, 320, 2.0f * 90 / 480 * 400}, // 721 dp: 90 dp
        {720, 1280, 0, 0.0f},                    // no density reported
    };
    // The height is worked out from the current screen on each call, so replacing the screen is
    // enough and no frame is needed in between.
    for (const auto& c : cases) {
        engine.screen() = simit::Screen{c.width, c.height, c.dpi};
        EXPECT_FLOAT_EQ(AdsController::adHeight(), c.expected) << c.width << "x" << c.height << "@" << c.dpi;
    }
    engine.screen() = simit::Screen{1080, 1920, 480};
    EXPECT_NEAR(AdsController::adHeight(), 55.6f, 0.05f);
    // With the second network the height is a flat 50, whatever the screen.
    ads.provider = Provider::Vuno;
    EXPECT_EQ(AdsController::adHeight(), 50.0f);
}

TEST_F(AdsControllerTest, TheFirstRunStartSkipsTheInterstitialAndTheSecondShowsOne) {
    AdsController& ads = launch();
    ads.provider = Provider::Google;
    // Well past the 1 s load delay, so the missing interstitial below is due to the counter and
    // not to an ad that is still loading.
    advance(2.5f);
    EXPECT_FALSE(ads.CheckForInterstitial());
    EXPECT_EQ(ads.counterInterstitial, 0);
    EXPECT_EQ(simit::ads::shownCard(engine), nullptr);

    // Kept to compare with the member after the show, which must by then refer to a different ad.
    auto shown = ads.interstitial_Google;
    EXPECT_TRUE(ads.CheckForInterstitial());
    EXPECT_EQ(ads.counterInterstitial, 1);
    ASSERT_NE(simit::ads::shownCard(engine), nullptr);
    EXPECT_FALSE(simit::ads::shownCard(engine)->rewarded);
    EXPECT_NE(ads.interstitial_Google, shown);  // a fresh one was requested at once
    EXPECT_EQ(made("interstitial"), 2u);
    EXPECT_EQ(ads.provider, Provider::Google);
}

// The last column shows that the counter moves only when an ad was shown. With neither network
// filled, the provider still changes sides, but the counter stays at 0, the value at which this
// call made its attempt.
TEST_F(AdsControllerTest, TheInterstitialFallBackSwitchesOnceAndDoesNotTestTheOtherNetwork) {
    // provider before, first network filled, second network filled -> provider after, shown, counter after
    const struct {
        Provider before;
        Fill firstFill, secondFill;
        Provider after;
        bool shown;
        int counter;
    } cases[] = {
        {Provider::Google, Fill::Never, Fill::Always, Provider::Vuno, true, 1},
        {Provider::Vuno, Fill::Always, Fill::Never, Provider::Google, true, 1},
        {Provider::Google, Fill::Never, Fill::Never, Provider::Vuno, false, 0},
        {Provider::Vuno, Fill::Never, Fill::Never, Provider::Google, false, 0},
        {Provider::Google, Fill::Always, Fill::Always, Provider::Google, true, 1},
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure message: the provider in the hundreds,
        // the first fill in the tens, the second in the units.
        SCOPED_TRACE(static_cast<int>(c.before) * 100 + static_cast<int>(c.firstFill) * 10 + static_cast<int>(c.secondFill));
        simit::Engine e(3);
        auto f = simit::ads::SimulatedFirstNetwork::install(e, {.delay_s = 1, .force = c.firstFill});
        auto s = simit::ads::SimulatedSecondNetwork::install(e, {.delay_s = 1, .force = c.secondFill});
        e.assemble([](simit::Scene& sc) { sc.createObject("ads").addComponent<AdsController>(); });
        for (int i = 0; i < 150; ++i) e.frame(kFrame);
        AdsController& ads = AdsController::Instance();
        // Set after the frames, because a failed banner load during them can itself change the
        // provider. The counter is put at 0 so that this call is past the free first start.
        ads.provider = c.before;
        ads.counterInterstitial = 0;
        EXPECT_EQ(ads.CheckForInterstitial(), c.shown);
        EXPECT_EQ(ads.provider, c.after);
        EXPECT_EQ(ads.counterInterstitial, c.counter);
        EXPECT_EQ(simit::ads::shownCard(e) != nullptr, c.shown);
    }
}

TEST_F(AdsControllerTest, RewardedFallBackFromTheFirstNetworkRequestsNoNewAd) {
    AdsController& ads = launch(Fill::Never, Fill::Always);
    advance(2.5f);
    ads.provider = Provider::Google;  // after the banner's own fall-back has run
    // Readiness is answered for the current provider alone, so a caller can be told no although
    // showRewardAdd() would find a video by falling back.
    EXPECT_FALSE(ads.isRewardVideoReady());  // the second network has one, but it is not current
    ads.showRewardAdd();
    EXPECT_EQ(ads.provider, Provider::Vuno);
    EXPECT_EQ(made("rewarded"), 1u);
    engine.frame(kFrame);
    ASSERT_NE(simit::ads::shownCard(engine), nullptr);
    EXPECT_TRUE(simit::ads::shownCard(engine)->rewarded);

    // Watched to its end: the reward arrives on the bus.
    advance(10.1f);
    EXPECT_TRUE(simit::ads::pressCardClose(engine));
    engine.frame(kFrame);
    EXPECT_EQ(watchedEvents, 1);
}

// The fresh request is tied to arriving at the first network by fall-back: it is made even though
// that network already holds a loaded ad, which is the one shown. Falling back the other way makes
// no such request.
TEST_F(AdsControllerTest, RewardedFallBackFromTheSecondNetworkAlwaysRequestsAFreshAd) {
    AdsController& ads = launch(Fill::Always, Fill::Never);
    ads.provider = Provider::Vuno;
    advance(2.5f);
    EXPECT_FALSE(ads.isRewardVideoReady());
    auto loaded = ads.rewardedAd_Google;
    ads.showRewardAdd();
    EXPECT_EQ(ads.provider, Provider::Google);
    EXPECT_EQ(made("rewarded"), 2u);
    EXPECT_NE(ads.rewardedAd_Google, loaded);
    engine.frame(kFrame);
    ASSERT_NE(simit::ads::shownCard(engine), nullptr);

    // Neither network ready: nothing shows, and the first network still gets a fresh request.
    first->forceFill(Fill::Never);
    advance(10.5f);
    simit::ads::pressCardClose(engine);
    advance(2.0f);
    // The provider goes from the first network to the second without a request, so the count stays
    // at 2; the next call goes back and makes the third.
    ads.showRewardAdd();
    EXPECT_EQ(ads.provider, Provider::Vuno);
    ads.showRewardAdd();
    EXPECT_EQ(ads.provider, Provider::Google);
    EXPECT_EQ(made("rewarded"), 3u);  // only the second call reached the first network
    engine.frame(kFrame);
    EXPECT_EQ(simit::ads::shownCard(engine), nullptr);
}

// The first network fails after 1 s and the second is initialised after 3 s. The checks fall at
// about 1.2, 2.2 and 3.2 s: the provider has already changed at the first, but the banner may
// appear only at the last.
TEST_F(AdsControllerTest, AFailedFirstBannerMovesToTheSecondNetworkOnceItIsInitialised) {
    AdsController& ads = launch(Fill::Never, Fill::Always, 1.0f, 3.0f);
    ads.provider = Provider::Google;
    simit::LogCapture log;
    ads.ShowBanner();
    EXPECT_TRUE(log.has(LogLevel::Info, "[AD] Show >> Google Banner"));
    advance(1.2f);
    EXPECT_TRUE(log.has(LogLevel::Info, "HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(log.has(LogLevel::Info, "[AD] Show >> Vuno Banner"));
    EXPECT_EQ(ads.provider, Provider::Vuno);
    EXPECT_FALSE(second->bannerVisible());
    advance(1.0f);
    EXPECT_FALSE(second->bannerVisible());  // still initialising: looked at again every 0.5 s
    advance(1.0f);
    EXPECT_TRUE(second->bannerVisible());
    EXPECT_EQ(second->bannerPlacement(), "banner");
    EXPECT_EQ(second->bannerAnchor(), simit::ads::BannerAnchor::BottomCenter);
    EXPECT_FALSE(first->bannerVisible());
}

TEST_F(AdsControllerTest, ReadyAndWatchedCallbacksRaiseTheBusEvents) {
    AdsController& ads = launch(Fill::Always, Fill::Always);
    simit::LogCapture log;
    advance(2.5f);
    // The first network's rewarded ad and the second network's rewarded placement; not its default one.
    EXPECT_EQ(readyEvents, 2);
    EXPECT_TRUE(log.has(LogLevel::Info, "HandleRewardedAdLoaded event received"));

    // From here the callbacks are called directly. Only the rewarded placement counts, and only
    // with the result Finished; a skipped or failed video, or another placement, must raise
    // nothing on the bus.
    readyEvents = 0;
    ads.OnVunoAdsReady("video");
    ads.OnVunoAdsReady("banner");
    EXPECT_EQ(readyEvents, 0);
    ads.OnVunoAdsDidFinish("rewardedVideo", ShowResult::Skipped);
    ads.OnVunoAdsDidFinish("video", ShowResult::Finished);
    EXPECT_EQ(watchedEvents, 0);
    ads.OnVunoAdsDidFinish("rewardedVideo", ShowResult::Failed);
    EXPECT_TRUE(log.has(LogLevel::Warning, "The ad did not finish due to an error."));
    EXPECT_EQ(watchedEvents, 0);
    ads.OnVunoAdsDidFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(watchedEvents, 1);

    // The first network's rewarded video, through the service's subscriptions.
    ads.provider = Provider::Google;
    ads.showRewardAdd();
    engine.frame(kFrame);
    EXPECT_TRUE(log.has(LogLevel::Info, "HandleRewardedAdOpening event received"));
    advance(10.1f);
    // The first network's reward arrives when the video has run its time, while the card is still
    // open; closing it afterwards adds only the closed message.
    EXPECT_EQ(watchedEvents, 2);
    simit::ads::pressCardClose(engine);
    engine.frame(kFrame);
    EXPECT_TRUE(log.has(LogLevel::Info, "HandleRewardedAdClosed event received"));

    ads.HandleRewardedAdFailedToLoad_Google(nullptr, {"timeout"});
    ads.HandleRewardedAdFailedToShow_Google(nullptr, {"busy"});
    EXPECT_TRUE(log.has(LogLevel::Info, "HandleRewardedAdFailedToLoad event received with message: timeout"));
    EXPECT_TRUE(log.has(LogLevel::Info, "HandleRewardedAdFailedToShow event received with message: busy"));
}

TEST_F(AdsControllerTest, CallbacksFromAnotherThreadReachTheBusOnTheMainThread) {
    AdsController& ads = launch();
    (void)ads;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread::id> listenedOn;
    EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED,
                                 EventManager::ListenerNull([&] { listenedOn.push_back(std::this_thread::get_id()); }));
    // The thread takes its own copy of the queue handle and touches the service only inside the
    // posted functions, which run later on the main thread.
    auto queue = simit::ads::MainThreadQueue::of(engine);
    std::thread sdk([queue] {
        // What an SDK's own thread does with its callbacks.
        queue->post([] { AdsController::Instance().OnVunoAdsDidFinish("rewardedVideo", ShowResult::Finished); });
        queue->post([] { AdsController::Instance().HandleUserEarnedReward_Google(nullptr, {}); });
    });
    sdk.join();
    // The join guarantees that both functions have been posted, so an empty list proves that
    // posting alone runs nothing. The single frame that follows must run both.
    EXPECT_TRUE(listenedOn.empty());
    engine.frame(kFrame);
    ASSERT_EQ(listenedOn.size(), 2u);
    for (auto id : listenedOn) EXPECT_EQ(id, mainId);
}

TEST_F(AdsControllerTest, DestroyingTheServiceUnregistersItAndSilencesLateCallbacks) {
    AdsController& ads = launch();
    ads.provider = Provider::Google;
    advance(2.5f);
    ads.showRewardAdd();  // a video on screen when the service goes
    // The reference ads must not be used after this. The frame that follows lets the removal take
    // effect before the listeners are counted.
    engine.scene().destroy(ads.gameObject());
    engine.frame(kFrame);
    EXPECT_EQ(second->listenerCount(), 0u);
    // Long enough for the video to earn its reward, as the same wait does in the tests above, so a
    // count of 0 shows that the event no longer gets from the network to the bus.
    advance(10.1f);
    simit::ads::pressCardClose(engine);
    engine.frame(kFrame);
    EXPECT_EQ(watchedEvents, 0);
}

}  // namespace

namespace {

// The strip takes its height from a function given to the engine, so the layout and the service
// cannot disagree. The banner has loaded by the first check, yet the strip stays hidden until
// ShowBanner() is called.
TEST_F(AdsControllerTest, TheBannerStripIsAsTallAsTheServiceSays) {
    AdsController& ads = launch();
    simit::ads::setBannerHeightSource(engine, [] { return AdsController::adHeight(); });
    engine.screen() = simit::Screen{1080, 1920, 480};
    advance(2.5f);
    ads.provider = Provider::Google;
    EXPECT_FALSE(simit::ads::bannerStrip(engine).visible);
    ads.ShowBanner();
    const auto strip = simit::ads::bannerStrip(engine);
    EXPECT_TRUE(strip.visible);
    EXPECT_FLOAT_EQ(strip.height, 150.0f / 1080 * 400);
    ads.HideBanner();
    EXPECT_FALSE(simit::ads::bannerStrip(engine).visible);
}

}  // namespace

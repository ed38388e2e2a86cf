/*
 * Checks the queue that brings work from other threads to the main thread, and two simulated ad
 * networks, without waiting in real time. The ad tests step an engine by fixed frames, and loads,
 * shows and failures come back as events during those frames. Events are recorded as strings, so
 * one comparison covers both what happened and in which order. The visible card and banner are
 * looked up through the engine, not through the ad. After a card is closed, one more frame must
 * run before its closing events are checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ads/main_thread_queue.h"
#include "platform/ads/simulated_ads.h"
#include "platform/ads/simulated_first_network.h"
#include "platform/ads/simulated_second_network.h"
#include "platform/engine.h"

namespace {

using namespace simit::ads;
constexpr float kFrame = 1.0f / 60;

// Runs whole frames until the time is covered, so it can overshoot by about a frame; zero seconds
// runs none. The tests therefore stay about 0.1 s away from a deadline, such as 0.9 and 1.1 around
// a delay of 1.
void advance(simit::Engine& e, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) e.frame(kFrame);
}

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    simit::Engine engine;
    auto queue = MainThreadQueue::install(engine);
    EXPECT_EQ(MainThreadQueue::of(engine), queue);
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::vector<int> order;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i)
            queue->post([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back(i);
            });
    });
    // Joining first means all 100 posts are in before the checks. The vectors need no lock,
    // because the posted work touches them only when the frame runs it on this thread.
    other.join();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_EQ(queue->pending(), 100u);
    engine.frame(kFrame);
    ASSERT_EQ(ranOn.size(), 100u);
    for (auto id : ranOn) EXPECT_EQ(id, mainId);
    // Work from one poster runs in the order it was posted.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// Four threads post 2500 calls each while this thread drains. The flag holds them back until all
// have been created, so that their posts overlap.
TEST(MainThreadQueue, PostsRacingTheDrainAreNeitherLostNorRunTwice) {
    MainThreadQueue queue;
    std::atomic<bool> go{false};
    int ran = 0;  // touched only by the draining thread
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 2500; ++i) queue.post([&ran] { ++ran; });
        });
    // The loop ends only once 10000 calls have run, so a lost post would keep it going.
    go = true;
    while (ran < 10000) queue.drain();
    for (auto& t : posters) t.join();
    // A call left in the queue to run a second time would push the count past 10000 here.
    queue.drain();
    EXPECT_EQ(ran, 10000);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int inner = 0;
    // The outer call posts the inner one while the queue is draining. The first drain must return
    // 1 and leave the inner call waiting; otherwise work that posts itself again could hold up a
    // frame without end.
    queue.post([&] { queue.post([&] { ++inner; }); });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(inner, 1);
}

struct SimulatedFirstNetworkTest : ::testing::Test {
    simit::Engine engine;
    // Loads take 1 s and always fill. A rewarded card lasts 10 s and may be closed after 2, which
    // leaves a span where closing is allowed but no reward is due.
    std::shared_ptr<SimulatedFirstNetwork> net = SimulatedFirstNetwork::install(
        engine, {.delay_s = 1.0f, .force = Fill::Always, .rewardedLength_s = 10, .rewardedCloseAfter_s = 2});
    std::vector<std::string> events;
    // Subscribes before loading so that no event is missed. The ad comes back still loading:
    // callers must advance past the 1 s delay before showing it. The handlers capture the fixture,
    // not the ad, so they still record after the caller lets go of it.
    std::shared_ptr<RewardedAd> rewarded() {
        auto ad = net->createRewardedAd("pub/3");
        ad->onAdLoaded.subscribe([this](const void* s, const AdArgs&) { events.push_back(s ? "loaded" : "?"); });
        ad->onAdFailedToLoad.subscribe([this](const void*, const AdErrorArgs& a) { events.push_back("failed:" + a.message); });
        ad->onAdOpening.subscribe([this](const void*, const AdArgs&) { events.push_back("opening"); });
        ad->onAdFailedToShow.subscribe([this](const void*, const AdErrorArgs&) { events.push_back("failedToShow"); });
        ad->onUserEarnedReward.subscribe([this](const void*, const RewardArgs&) { events.push_back("reward"); });
        ad->onAdClosed.subscribe([this](const void*, const AdArgs&) { events.push_back("closed"); });
        ad->loadAd({});
        return ad;
    }
};

TEST_F(SimulatedFirstNetworkTest, LoadsCompleteAfterTheDelayAndFillAsForced) {
    auto inter = net->createInterstitial("pub/2");
    inter->loadAd({{"SIMULATOR"}});
    advance(engine, 0.9f);
    EXPECT_FALSE(inter->isLoaded());
    advance(engine, 0.2f);
    EXPECT_TRUE(inter->isLoaded());

    // Set before the banner starts to load, so it decides the outcome of that load.
    net->forceFill(Fill::Never);
    auto banner = net->createBanner("pub/1", BannerSize::Smart, BannerPosition::Bottom);
    std::string failure;
    banner->onAdFailedToLoad.subscribe([&](const void*, const AdErrorArgs& a) { failure = a.message; });
    banner->loadAd({});
    // Asked for while the load is still running; when the load fails, no banner may appear.
    banner->show();
    advance(engine, 1.1f);
    EXPECT_EQ(failure, "No fill");
    EXPECT_FALSE(bannerVisible(engine));
}

TEST_F(SimulatedFirstNetworkTest, ARewardedAdWatchedToTheEndRewardsAndOneClosedEarlyDoesNot) {
    auto ad = rewarded();
    advance(engine, 1.1f);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    engine.frame(kFrame);
    ASSERT_NE(shownCard(engine), nullptr);
    EXPECT_TRUE(shownCard(engine)->rewarded);
    EXPECT_FALSE(pressCardClose(engine));  // not allowed yet
    // 10.1 s passes the full length of 10, and the time left stops at zero instead of going
    // negative.
    advance(engine, 10.1f);
    EXPECT_FLOAT_EQ(shownCard(engine)->remaining_s, 0);
    EXPECT_TRUE(pressCardClose(engine));
    engine.frame(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    // A load is good for one show.
    EXPECT_FALSE(ad->isLoaded());  // used

    events.clear();
    auto early = rewarded();
    advance(engine, 1.1f);
    early->show();
    // Three seconds is past the 2 s before closing is allowed but short of the full 10, so the
    // card closes with no reward event.
    advance(engine, 3.0f);
    EXPECT_TRUE(shownCard(engine)->canClose);
    EXPECT_GT(shownCard(engine)->remaining_s, 0);
    EXPECT_TRUE(pressCardClose(engine));
    engine.frame(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(shownCard(engine), nullptr);
}

TEST_F(SimulatedFirstNetworkTest, AReplacedAdOnScreenStillDeliversItsEvents) {
    auto ad = rewarded();
    advance(engine, 1.1f);
    ad->show();
    ad.reset();  // the caller replaced it; the network keeps it while its card is up
    advance(engine, 10.1f);
    pressCardClose(engine);
    engine.frame(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
}

// Writes each callback down as one string with its placement. An error is recorded without its
// text, so tests can count errors but not tell them apart.
struct Recorder : SecondNetworkListener {
    std::vector<std::string> calls;
    void OnVunoAdsReady(const std::string& p) override { calls.push_back("ready:" + p); }
    void OnVunoAdsDidError(const std::string&) override { calls.push_back("error"); }
    void OnVunoAdsDidStart(const std::string& p) override { calls.push_back("start:" + p); }
    void OnVunoAdsDidFinish(const std::string& p, ShowResult r) override {
        calls.push_back("finish:" + p + ":" +
                        (r == ShowResult::Finished ? "finished" : r == ShowResult::Skipped ? "skipped" : "failed"));
    }
};

TEST(SimulatedSecondNetwork, InitialisesLoadsPlacementsAndReportsShows) {
    simit::Engine engine;
    auto net = SimulatedSecondNetwork::install(engine, {.delay_s = 1.0f, .force = Fill::Always,
                                                        .interstitialLength_s = 5, .interstitialCloseAfter_s = 2});
    Recorder r;
    net->addListener(&r);
    net->initialize("1234567", true);
    EXPECT_EQ(net->gameId(), "1234567");
    EXPECT_TRUE(net->testMode());
    // Starting up and loading placements each take the 1 s delay, one after the other. At 1.1 s
    // the network is initialised with nothing ready, and at 2.2 s the placements are.
    advance(engine, 1.1f);
    EXPECT_TRUE(net->isInitialized());
    EXPECT_FALSE(net->isReady());
    advance(engine, 1.1f);
    EXPECT_TRUE(net->isReady());
    EXPECT_TRUE(net->isReady("rewardedVideo"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"ready:rewardedVideo", "ready:video"}));

    r.calls.clear();
    net->show();
    // 2.1 s lies between the 2 s close limit and the 5 s length, so the close is accepted but
    // reported as skipped.
    advance(engine, 2.1f);
    EXPECT_TRUE(pressCardClose(engine));  // before the end: skipped
    engine.frame(kFrame);
    // The last show used up the loaded ad. Showing again reports a failed finish with no start
    // before it.
    net->show();  // not ready again yet
    engine.frame(kFrame);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"start:video", "finish:video:skipped", "finish:video:failed"}));

    net->setBannerPosition(BannerAnchor::BottomCenter);
    net->showBanner("banner");
    // The banner shows and hides at once, with no frame in between.
    EXPECT_TRUE(bannerVisible(engine));
    net->hideBanner();
    EXPECT_FALSE(bannerVisible(engine));

    // A listener removed before a delivery is not called.
    net->show("rewardedVideo");
    // The show has been requested but its events wait for the next frame. Clearing the list after
    // the removal means anything in it later was delivered to a removed listener.
    net->removeListener(&r);
    r.calls.clear();
    engine.frame(kFrame);
    EXPECT_TRUE(r.calls.empty());
}

TEST(SimulatedSecondNetwork, NoFillReportsAnErrorAndTriesAgainLater) {
    simit::Engine engine;
    auto net = SimulatedSecondNetwork::install(engine, {.delay_s = 1.0f, .force = Fill::Never});
    Recorder r;
    net->addListener(&r);
    net->initialize("1", false);
    // Covers the 1 s start and the 1 s load. The error count is exact, so an extra failure in this
    // time would also fail the test.
    advance(engine, 2.2f);
    EXPECT_FALSE(net->isReady("rewardedVideo"));
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "error"), 3);
    // Nothing is asked to load again, so becoming ready within the next 5.1 s has to come from the
    // network's own retry.
    net->forceFill(Fill::Always);
    advance(engine, 5.1f);
    EXPECT_TRUE(net->isReady("rewardedVideo"));
}

}  // namespace

// The controller's life around the runs: creation, the first frame's fade,
// a run started from the menu, the return to the menu after a loss, the
// reward event while in the menu, and the tutorial frames.
#include "platform/ads/second_network.h"
#include "round_fixture.h"
#include "services/ads_controller.h"

using namespace simit;
using round_test::near;
using State = GameController::GameState;

namespace {

// Follows the controller from its creation through the menu, a run and the loss back to the menu,
// then through a loss that offers a continue for a rewarded video. State passes between the steps
// through the controller's gameState, the dark cover and the GameProgress record, and the tests
// read them at frame counts set by the 1 s fades and the 0.75 s leap. The continue cases plug in
// an ad network that reports a video as ready, and they send the reward event themselves.
class Session : public round_test::RoundFixture {};

TEST_F(Session, CreationLeavesABlackScreenTheMenuStateAndTheContinuePanelHidden) {
    // No frame has run yet, so these are the values left by building the scene alone.
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_EQ(gc->darkCover->color, Color::black());
    EXPECT_TRUE(gc->darkCover->gameObject().activeSelf());
    EXPECT_EQ(GameController::TABLE_DISTANCE, 40.0f);
    EXPECT_EQ(gc->panelContinuePosition, Vector3(5, 0, 0));
    // The hidden place is the shown one raised by a full screen height. The x of 5 stays, so
    // sliding in changes only y.
    EXPECT_EQ(gc->panelContinue->transform().localPosition(),
              Vector3(5, static_cast<float>(engine->screen().height), 0));
    EXPECT_EQ(gc->glassContainer()->name(), "_CONTAINER_GLASSES");
    EXPECT_EQ(gc->containerSesame->name(), "_CONTAINER_SESAMES");
    EXPECT_EQ(active().gameObject().name(), "SIMIT_0");
    EXPECT_EQ(gc->textScore->text, "0");
}

TEST_F(Session, FirstFrameShowsTheMenuAndFadesTheCoverAway) {
    frames(1);
    EXPECT_FALSE(gc->containerGAME->activeSelf());
    EXPECT_TRUE(gc->containerMENU->activeSelf());
    EXPECT_FALSE(gc->panelGAME->activeSelf());
    EXPECT_TRUE(gc->panelMENU->activeSelf());
    EXPECT_TRUE(near(camera->transform().position(), {0, 0, -10}));
    // The fade takes 1 s, or 60 frames, after which the cover is switched off and no longer merely
    // transparent.
    frames(60);
    EXPECT_FALSE(gc->darkCover->gameObject().activeSelf());
    EXPECT_NEAR(gc->darkCover->color.a, 0.0f, 1e-5f);
}

TEST_F(Session, PlayFromTheMenuFadesToBlackSetsUpTheRunAndFadesBack) {
    frames(1);
    gc->HideMenuWithAnimation();
    gc->HideMenuWithAnimation();  // a second quick press starts no second run
    // Two frames short of the 60 that the fade needs. The menu must still be the state here, since
    // the run is set up only behind a fully black cover.
    frames(58);
    EXPECT_EQ(gc->gameState, State::Menu) << "still fading to black";
    ASSERT_TRUE(runUntil(State::Swinging, 3)) << "set up once the cover is black, after 1 s";
    EXPECT_EQ(gc->gameData.round(), 0.0f);
    EXPECT_TRUE(gc->containerGAME->activeSelf());
    EXPECT_FALSE(gc->containerMENU->activeSelf());
    EXPECT_TRUE(near(camera->transform().position(), {0, 20, 20}, 1e-3f));
    EXPECT_TRUE(near(fork->transform().position(), {0, 3, 30}));
    // A single treat, although play was pressed twice.
    EXPECT_EQ(engine->scene().findAllWithTag("Karper").size(), 1u);
    // The fade back takes 60 frames, plus one to spare. The swing already runs beneath the cover
    // during that time.
    frames(61);
    EXPECT_FALSE(gc->darkCover->gameObject().activeSelf());
    EXPECT_EQ(gc->gameState, State::Swinging) << "the first swing is free: no fork";
    EXPECT_EQ(tweens().countFor(&fork->transform()), 0);
}

TEST_F(Session, LossWithoutARewardedVideoGoesBackToTheMenuAndSavesTheRun) {
    startRun();
    ASSERT_TRUE(tapWhen([](float miss) { return miss < 0.3f; }));
    ASSERT_TRUE(runUntil(State::Swinging, 60));
    frames(30);  // the point has landed
    ASSERT_TRUE(tapWhen([](float miss) { return miss > 2.6f; }));
    // The rest of the leap (45 frames) and the fade to black (60) add up to about 105, so 120
    // leave some room.
    ASSERT_TRUE(runUntil(State::Menu, 120));
    EXPECT_TRUE(gc->containerMENU->activeSelf());
    EXPECT_FALSE(gc->containerGAME->activeSelf());
    const auto saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    // The values are last, best and total. The save folder is new for each test, so a single point
    // gives 1 in all three.
    EXPECT_EQ(*saved.scores, (progress_codec::Scores{1, 1, 1})) << "the one-point run, on disk";
}

TEST_F(Session, RewardEventInTheMenuNeitherStartsASwingNorMovesTheFork) {
    frames(1);
    const Vector3 forkAt = fork->transform().position();
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    // The event still marks the continue as used while in the menu, so the run start has to clear
    // the mark, or the next run would begin without its offer.
    EXPECT_TRUE(gc->isContinueUsed());
    // Gives a wrongly started swing or fork tween time to show itself. The fork is then compared
    // exactly, without a tolerance.
    frames(10);
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_EQ(fork->transform().position(), forkAt);
    EXPECT_TRUE(engine->scene().findAllWithTag("Karper").empty());
    gc->StartRunNow();
    EXPECT_FALSE(gc->isContinueUsed()) << "cleared by the run start";
}

TEST_F(Session, TutorialShowsItsSecondFrameAfterHalfASecondThenAlternates) {
    SpriteRenderer& r = *gc->tutorialSpriteRenderer;
    auto frame1 = resources().sprite("Sprites/tutorial1");
    auto frame2 = resources().sprite("Sprites/tutorial2");
    frames(29);
    // The scene gives the renderer no sprite, so null means that the tutorial has not changed it
    // yet. The first change comes with frame 30, at 0.5 s, and shows the second picture.
    EXPECT_EQ(r.sprite, nullptr);
    frames(1);
    EXPECT_EQ(r.sprite, frame2);
    frames(30);
    EXPECT_EQ(r.sprite, frame1);
    frames(30);
    EXPECT_EQ(r.sprite, frame2);
}

// The second ad network at the edge: a rewarded video always ready; showing one is only recorded.
class ReadyNetwork : public ads::SecondNetwork {
public:
    // Counts both forms of show, with and without a name.
    int shows = 0;
    // Listeners are dropped, so showing a video reports nothing back. A test that needs the reward
    // must trigger REWARD_VIDEO_WATCHED itself.
    void addListener(ads::SecondNetworkListener*) override {}
    void removeListener(ads::SecondNetworkListener*) override {}
    void initialize(const std::string&, bool) override {}
    bool isInitialized() const override { return true; }
    bool isReady() const override { return true; }
    bool isReady(const std::string&) const override { return true; }
    void show() override { ++shows; }
    void show(const std::string&) override { ++shows; }
    void setBannerPosition(ads::BannerAnchor) override {}
    void showBanner(const std::string&) override {}
    void hideBanner() override {}
};

class Continue : public round_test::RoundFixture {
protected:
    void SetUp() override {
        // Has to come first, because it creates the engine that the network is handed to.
        RoundFixture::SetUp();
        // Shared with the engine, so that a test can still read the count of shown videos.
        network = std::make_shared<ReadyNetwork>();
        engine->provide<ads::SecondNetwork>(network);
        startRun();
        // Selects the provider before the run can be lost, since the loss decides between the
        // offer and the menu by whether a video is ready.
        AdsController::Instance().provider = AdsController::AdProvider::Vuno;
    }
    // Scores `points` in the run, then misses.
    void scoreThenMiss(int points) {
        for (int i = 0; i < points; ++i) {
            ASSERT_TRUE(tapWhen([](float miss) { return miss < 0.3f; }));
            // tapWhen gives up in any state but Swinging, so each catch must have landed before
            // the next tap is timed.
            ASSERT_TRUE(runUntil(State::Swinging, 60));
        }
        ASSERT_TRUE(tapWhen([](float miss) { return miss > 2.6f; }));
        // Passes the 45 frames of the leap, so the loss has been handled and the record updated
        // when this returns.
        frames(50);
    }
    std::shared_ptr<ReadyNetwork> network;
};

TEST_F(Continue, LossWithAVideoReadyOffersAContinueThatGoesOnWhereTheRunWasLost) {
    auto& rec = GameProgress::Instance().data;
    // Later checks compare with this starting total, so they hold whatever the record contained.
    const std::int32_t total = rec.scoreTotal;
    scoreThenMiss(2);
    ASSERT_EQ(gc->gameState, State::Moving);
    EXPECT_EQ(rec.scoreTotal, total + 2);
    // Time for the panel to slide down. Without an offer the fade to the menu would have begun
    // instead.
    frames(40);
    EXPECT_TRUE(near(gc->panelContinue->transform().localPosition(), gc->panelContinuePosition)) << "slid in";
    EXPECT_EQ(gc->gameState, State::Moving) << "no fade to the menu while the offer stands";

    gc->ContinueAccept();
    EXPECT_EQ(network->shows, 1);
    // Taken before the event, because treat() returns the newest one and the event's swing adds
    // another. The reference turns false once the object is destroyed, which a plain pointer could
    // not tell.
    Ref<GameObject> missed(treat());
    const float roundBefore = gc->gameData.round();
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    // The event acts at once: no frame runs between triggering it and the new swing.
    EXPECT_EQ(gc->gameState, State::Swinging);
    EXPECT_EQ(gc->gameData.round(), roundBefore + 1);
    EXPECT_TRUE(gc->isContinueUsed());
    // The half second until the missed treat's point arrives, plus one frame. The score goes from
    // 2 to 3 without another tap.
    frames(31);
    EXPECT_FALSE(missed) << "the missed treat was caught";
    EXPECT_EQ(gc->gameData.SCORE, 3);
    EXPECT_EQ(engine->scene().findAllWithTag("Karper").size(), 1u) << "a new one for the new swing";
    frames(60);
    const Vector3 w = gc->gameData.posSimitWaiting, m = gc->gameData.posSimitMoving;
    // The rest point lies two radii behind the moving bagel's base, away from the waiting one.
    // With the waiting bagel at z 0 and the base at z 10, 10 - (0 - 10) * 2 gives z 30.
    const Vector3 rest(m.x - (w.x - m.x) * 2, 3, m.z - (w.z - m.z) * 2);
    EXPECT_TRUE(near(fork->transform().position(), rest, 1e-3f)) << "the fork went back to its rest point";
    EXPECT_EQ(tweens().countFor(&fork->transform()), 0) << "and does not hunt in the free swing";

    // The second loss of the run goes straight back to the menu, adding the whole score again.
    ASSERT_TRUE(tapWhen([](float miss) { return miss > 2.6f; }));
    frames(50);
    // From a total of 0 the first loss gives 2 and the second 5, while the last score is 3.
    EXPECT_EQ(rec.scoreTotal, total + 2 + 3);
    EXPECT_EQ(rec.scoreLast, 3);
    // The network still reports a video as ready, so it is the used continue that sends this loss
    // to the menu.
    EXPECT_TRUE(runUntil(State::Menu, 70));
}

}  // namespace

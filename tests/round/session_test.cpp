// The controller's life around the runs: creation, the first frame's fade,
// a run started from the menu, the return to the menu after a loss, the
// reward event while in the menu, and the tutorial frames.
#include "round_fixture.h"

using namespace simit;
using round_test::near;
using State = GameController::GameState;

namespace {

class Session : public round_test::RoundFixture {};

TEST_F(Session, CreationLeavesABlackScreenTheMenuStateAndTheContinuePanelHidden) {
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_EQ(gc->darkCover->color, Color::black());
    EXPECT_TRUE(gc->darkCover->gameObject().activeSelf());
    EXPECT_EQ(GameController::TABLE_DISTANCE, 40.0f);
    EXPECT_EQ(gc->panelContinuePosition, Vector3(5, 0, 0));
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
    frames(60);
    EXPECT_FALSE(gc->darkCover->gameObject().activeSelf());
    EXPECT_NEAR(gc->darkCover->color.a, 0.0f, 1e-5f);
}

TEST_F(Session, PlayFromTheMenuFadesToBlackSetsUpTheRunAndFadesBack) {
    frames(1);
    gc->HideMenuWithAnimation();
    gc->HideMenuWithAnimation();  // a second quick press starts no second run
    frames(58);
    EXPECT_EQ(gc->gameState, State::Menu) << "still fading to black";
    ASSERT_TRUE(runUntil(State::Swinging, 3)) << "set up once the cover is black, after 1 s";
    EXPECT_EQ(gc->gameData.round(), 0.0f);
    EXPECT_TRUE(gc->containerGAME->activeSelf());
    EXPECT_FALSE(gc->containerMENU->activeSelf());
    EXPECT_TRUE(near(camera->transform().position(), {0, 20, 20}, 1e-3f));
    EXPECT_TRUE(near(fork->transform().position(), {0, 3, 30}));
    EXPECT_EQ(engine->scene().findAllWithTag("Karper").size(), 1u);
    frames(61);
    EXPECT_FALSE(gc->darkCover->gameObject().activeSelf());
    EXPECT_EQ(gc->gameState, State::Swinging) << "the first swing is free: no fork";
    EXPECT_EQ(tweens().countFor(&fork->transform()), 0);
}

TEST_F(Session, LossWithoutARewardedVideoGoesBackToTheMenu) {
    startRun();
    ASSERT_TRUE(tapWhen([](float miss) { return miss > 2.6f; }));
    ASSERT_TRUE(runUntil(State::Menu, 120));
    EXPECT_TRUE(gc->containerMENU->activeSelf());
    EXPECT_FALSE(gc->containerGAME->activeSelf());
    EXPECT_EQ(GameProgress::Instance().data.scoreLast, 0);
}

TEST_F(Session, RewardEventInTheMenuNeitherStartsASwingNorMovesTheFork) {
    frames(1);
    const Vector3 forkAt = fork->transform().position();
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    EXPECT_TRUE(gc->isContinueUsed());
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
    EXPECT_EQ(r.sprite, nullptr);
    frames(1);
    EXPECT_EQ(r.sprite, frame2);
    frames(30);
    EXPECT_EQ(r.sprite, frame1);
    frames(30);
    EXPECT_EQ(r.sprite, frame2);
}

}  // namespace

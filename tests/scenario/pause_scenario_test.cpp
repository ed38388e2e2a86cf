// Coming back to the game: in the middle of a run it waits under a "Paused"
// screen, standing still, until a tap or a key, and that tap or key does not
// also leap; in the menu or at the continue offer it simply goes on.
#include "app/pause_overlay.h"
#include "round/agent_fork.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using Nav = simit::NavCommand;

class PauseScenario : public ScenarioFixture {
protected:
    simit::app::PauseOverlay* pause() { return engine->scene().findComponent<simit::app::PauseOverlay>(); }
    // The player leaves for `away` frames and comes back.
    void leaveAndReturn(int away = 20) {
        engine->setAway(true);
        for (int i = 0; i < away; ++i) engine->frame(0);  // the backend's frames carry no time meanwhile
        engine->setAway(false);
        frames(1);
    }
};

TEST_F(PauseScenario, BackInARunTheGameWaitsForATapOrAKeyThatDoesNotLeap) {
    struct Case {
        const char* name;
        bool byKey;
    };
    for (const Case c : {Case{"a tap", false}, Case{"Enter", true}}) {
        SCOPED_TRACE(c.name);
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(startRun() && winLeaps(1));
        ASSERT_EQ(gc->gameState, State::Swinging);
        leaveAndReturn();
        ASSERT_TRUE(pause()->shown()) << "no pause on return";
        const float elapsed = gc->gameData.elapsedTime;
        const simit::Vector3 fork = gc->fork->transform().position();
        seconds(2);
        EXPECT_EQ(gc->gameData.elapsedTime, elapsed) << "the swing went on under the pause";
        EXPECT_EQ(gc->fork->transform().position(), fork) << "the fork came on under the pause";
        if (c.byKey) press(Nav::Activate);
        else tapScreen(engine->screen().size() * 0.5f);
        EXPECT_FALSE(pause()->shown());
        EXPECT_EQ(gc->gameState, State::Swinging) << "the touch that ended the pause leapt too";
        frames(2);
        EXPECT_GT(gc->gameData.elapsedTime, elapsed) << "the swing did not go on";
        EXPECT_TRUE(leap(true)) << "the run plays on";
        TearDown();
        SetUp();
    }
}

TEST_F(PauseScenario, BackInTheMenuOrAtTheOfferTheGameGoesOn) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    leaveAndReturn();
    EXPECT_FALSE(pause()->shown()) << "a pause in the menu";
    const double t = now();
    frames(3);
    EXPECT_GT(now(), t);
    ASSERT_TRUE(startRun() && winLeaps(1) && leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120));
    frames(2);
    leaveAndReturn();
    EXPECT_FALSE(pause()->shown()) << "a pause over the continue offer";
    tapUi(*continueButtons()[1]);  // No thanks works at once
    EXPECT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
}

}  // namespace
}  // namespace scenario

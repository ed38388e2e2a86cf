// The layer of feel on the whole game, played headless: what a catch, a miss
// and the fork's hunt show; the guide line and the tutorial hand of the first
// runs and their retirement, remembered across a restart; the rising collect
// sound; the menu bagel's skin and a bought tile's celebration; and that none
// of it moves the camera the play computes.
#include "app/feel/menu_feel.h"
#include "app/feel/round_feel.h"
#include "front/menu_game_good.h"
#include "round/agent_fork.h"
#include "platform/prefs.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using simit::app::GuideLine;
using simit::app::RoundFeel;

constexpr const char* kCollect = "Sounds/collect";

class FeelScenario : public ScenarioFixture {
protected:
    RoundFeel& feel() { return *engine->scene().findComponent<RoundFeel>(true); }
    // Into a run from the menu, with the launch fade over.
    bool intoRun() {
        launchToMenu();
        return !HasFatalFailure() && startRun();
    }
};

TEST_F(FeelScenario, CatchBurstsCrumbsAndRaisesPlusOneThenTheNumberPopsWithTheBadge) {
    ASSERT_TRUE(intoRun());
    RoundFeel& f = feel();
    ASSERT_TRUE(tapPlanned(true));
    EXPECT_EQ(f.burst.visibleCount(), 0);
    ASSERT_TRUE(playUntil([&] { return gc->userCollectedItem(); }, 60));
    frames(1);  // the contact happened in this frame's physics: the effects have had their step
    EXPECT_GT(f.burst.visibleCount(), simit::app::CrumbBurst::kCrumbs / 2);
    ASSERT_NE(f.plusOne.shown(), nullptr);
    EXPECT_EQ(f.plusOne.shown()->text, "+1");
    EXPECT_EQ(text(gc->textScore), "0");  // the point lands 0.5 s later, as ever

    ASSERT_TRUE(playUntil([&] { return gc->gameData.SCORE == 1; }, 60));
    frames(1);
    // The number has changed and pops in the frame the badge is punched.
    EXPECT_EQ(text(gc->textScore), "1");
    EXPECT_GT(gc->textScore->transform().localScale().x, 1.05f);
    EXPECT_GT(engine->tweens().countFor(&gc->canvasKarper->transform()), 0);
    seconds(1);
    EXPECT_EQ(f.burst.visibleCount(), 0);
    EXPECT_EQ(f.plusOne.shown(), nullptr);
    EXPECT_FLOAT_EQ(gc->textScore->transform().localScale().x, 1.0f);
}

TEST_F(FeelScenario, BadgeSitsJustLeftOfTheNumber) {
    ASSERT_TRUE(intoRun());
    frames(2);
    simit::Camera* cam = gc->cameraMain.get();
    const simit::Vector2 screen = engine->screen().size();
    const simit::Vector3 badge = cam->worldToScreenPoint(gc->canvasKarper->transform().position(), screen);
    const simit::Rect& number = gc->textScore->gameObject().getComponent<simit::RectTransform>()->rect();
    const simit::Vector2 b = simit::UiSystem::screenToCanvas({badge.x, badge.y}, engine->screen());
    EXPECT_NEAR(b.y, number.center().y, 2.0f);
    EXPECT_LT(b.x, number.center().x);
    EXPECT_GT(b.x, number.center().x - 70);
}

TEST_F(FeelScenario, MissShakesAndDimsForAMomentWithoutMovingThePlaysCamera) {
    ASSERT_TRUE(intoRun());
    RoundFeel& f = feel();
    ASSERT_TRUE(tapPlanned(false));
    ASSERT_TRUE(playUntil([&] { return f.jolt.running(); }, 80));
    EXPECT_EQ(plays(kFail), 1);
    EXPECT_EQ(gc->gameState, State::Moving);  // the flow is untouched
    // While it shakes, every frame leaves the camera where the camera follow puts it.
    bool shook = false, dimmed = false;
    for (int i = 0; i < 40; ++i) {
        simit::Transform& cam = gc->cameraMain->transform();
        const simit::Vector3 before = cam.position();
        const GameData& d = gc->gameData;
        const simit::Vector3 target(d.posSimitWaiting.x - (d.posSimitWaiting.x - d.posSimitMoving.x) * 2,
                                    2 * GameData::RADIUS_RANGE,
                                    d.posSimitWaiting.z - (d.posSimitWaiting.z - d.posSimitMoving.z) * 2);
        frames(1);
        const simit::Vector3 expected = target * 0.03f + before * 0.97f;
        EXPECT_EQ(cam.position(), expected) << "frame " << i;
        shook = shook || glm::length(f.jolt.shakeOffset()) > 0.05f;
        dimmed = dimmed || f.jolt.dimAlpha() > 0.3f;
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(dimmed);
    EXPECT_FALSE(f.jolt.running());
    EXPECT_EQ(f.jolt.dimAlpha(), 0.0f);
}

TEST_F(FeelScenario, ForkIsMarkedFromItsFirstStepAndTremblesInItsLastStretch) {
    ASSERT_TRUE(intoRun());
    RoundFeel& f = feel();
    ASSERT_TRUE(leap(true));  // the second swing sends the fork
    ASSERT_TRUE(f.forkWarning.hunting());
    frames(1);
    EXPECT_TRUE(f.forkWarning.markShown());  // it starts out of view: its mark stands at the edge
    bool trembled = false;
    while (gc->gameState == State::Swinging) {
        if (f.forkWarning.progress() < simit::app::ForkWarning::kLastStretch - 0.05f) {
            EXPECT_EQ(f.forkWarning.trembleOffset(), simit::Vector3(0));
        }
        trembled = trembled || glm::length(f.forkWarning.trembleOffset()) > 0;
        frames(1);
    }
    EXPECT_TRUE(trembled);
    EXPECT_EQ(gc->gameState, State::Hunted);
    EXPECT_FALSE(f.forkWarning.hunting());
    EXPECT_FALSE(f.forkWarning.markShown());
    EXPECT_EQ(gc->fork->transform().child(0)->localPosition(), simit::Vector3(0));
}

TEST_F(FeelScenario, GuideLineInTheFirstRunsUntilFivePointsRememberedAcrossARestart) {
    ASSERT_TRUE(intoRun());
    RoundFeel& f = feel();
    frames(2);
    EXPECT_TRUE(f.guide.shown());
    // Brightness tells a catch: wait for a bright line, tap, and the treat is caught.
    ASSERT_TRUE(playUntil([&] { return gc->gameData.elapsedTime > 0.5f && f.guide.bright(); }, 400));
    engine->input().press(0, engine->screen().size() * 0.5f);  // off the banner, which keeps its touches
    frames(1);
    engine->input().release(0);
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
    EXPECT_EQ(plays(kFail), 0);
    EXPECT_EQ(gc->gameData.round(), 1.0f);  // the second swing: the bright line's leap caught
    ASSERT_TRUE(playUntil([&] { return gc->gameData.SCORE == 1; }, 60));
    ASSERT_TRUE(winLeaps(3));
    EXPECT_TRUE(f.guide.shown());
    EXPECT_FALSE(GuideLine::retired());
    ASSERT_TRUE(winLeaps(1));  // the fifth point retires it
    EXPECT_TRUE(GuideLine::retired());
    seconds(0.5f);
    EXPECT_FALSE(f.guide.shown());

    // A restart: a new engine on the same folder reads it back.
    game = {};
    engine.reset();
    ASSERT_TRUE(intoRun());
    frames(30);
    EXPECT_TRUE(GuideLine::retired());
    EXPECT_FALSE(feel().guide.shown());
    EXPECT_FALSE(feel().hand.shown());
}

TEST_F(FeelScenario, RunsBelowTheThresholdKeepTheGuide) {
    ASSERT_TRUE(intoRun());
    ASSERT_TRUE(winLeaps(4));
    ASSERT_TRUE(leap(false));
    EXPECT_FALSE(GuideLine::retired());
    EXPECT_EQ(simit::prefs().getInt(GuideLine::kPrefKey, 0), 0);
}

TEST_F(FeelScenario, TutorialHandNearTheBottomNeverCoversTheBagelsOrTheTreat) {
    ASSERT_TRUE(intoRun());
    RoundFeel& f = feel();
    int shownFrames = 0;
    for (int i = 0; i < 300 && gc->gameData.SCORE == 0; ++i) {
        frames(1);
        if (!f.hand.shown()) continue;
        ++shownFrames;
        const simit::Rect a = f.hand.area();
        // In the bottom band of the play panel, which stands above the banner.
        const simit::Rect panel = gc->panelGAME->getComponent<simit::RectTransform>()->rect();
        EXPECT_LT(a.y + a.height, panel.y + 0.3f * panel.height);
        std::array<simit::Vector3, 3> discs{};
        const int n = f.hand.coveredDiscs(*gc, engine->screen(), discs);
        EXPECT_GE(n, 3);
        for (int k = 0; k < n; ++k) {
            const simit::Vector3 d = discs[static_cast<std::size_t>(k)];
            const float cx = std::clamp(d.x, a.x, a.x + a.width), cy = std::clamp(d.y, a.y, a.y + a.height);
            EXPECT_GT(std::hypot(d.x - cx, d.y - cy), d.z) << "frame " << i << " disc " << k;
        }
        if (i == 200) {
            ASSERT_TRUE(tapPlanned(true));
        }
    }
    EXPECT_GT(shownFrames, 30);
    EXPECT_FALSE(gc->tutorialSpriteRenderer->enabled);  // nothing of it lies on the table
}

TEST_F(FeelScenario, CollectRisesASemitonePerCatchAndStartsAgainEachRun) {
    ASSERT_TRUE(intoRun());
    ASSERT_TRUE(winLeaps(3));
    ASSERT_TRUE(leap(false));
    const auto clips = audio->playedClips();
    std::vector<std::string> collects;
    for (const auto& c : clips)
        if (c.rfind(kCollect, 0) == 0) collects.push_back(c);
    EXPECT_EQ(collects, (std::vector<std::string>{kCollect, std::string(kCollect) + "+1", std::string(kCollect) + "+2"}));

    // Back in the menu (the continue offer turned down), a new run begins at the bottom again.
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120));
    tapUi(*continueButtons().at(1));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 400)) << "no menu";
    seconds(1.2f);
    ASSERT_TRUE(startRun());
    audio->clear();
    ASSERT_TRUE(leap(true));
    EXPECT_EQ(plays(kCollect), 1);
}

TEST_F(FeelScenario, MenuBagelWearsTheSelectedSkinAndABoughtTileCelebrates) {
    writeSaveFile(0, 0, 20000);
    launchToMenu();
    auto* mf = engine->scene().findComponent<simit::app::MenuFeel>();
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->shownSkin(), 0);
    EXPECT_EQ(mf->celebrating(), nullptr);
    MenuGameGood* second = menu->gameGoods.at(1).get();
    ASSERT_FALSE(second->data->isBought);
    tapUi(*second->gameObject().getComponent<simit::RectTransform>());  // buys it
    ASSERT_TRUE(second->data->isBought);
    EXPECT_EQ(mf->celebrating(), second);
    EXPECT_GT(second->transform().localScale().x, 1.0f);
    if (!second->data->isSelected) tapUi(*second->gameObject().getComponent<simit::RectTransform>());
    frames(1);
    EXPECT_EQ(mf->shownSkin(), 1);
    seconds(1);
    EXPECT_EQ(mf->celebrating(), nullptr);
    EXPECT_FLOAT_EQ(second->transform().localScale().x, 1.0f);
}

TEST_F(FeelScenario, PlayButtonBreathes) {
    launchToMenu();
    auto* mf = engine->scene().findComponent<simit::app::MenuFeel>();
    ASSERT_NE(mf, nullptr);
    float lo = 10, hi = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const float s = menu->playButton->transform().localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GT(hi / lo, 1.05f);
    EXPECT_LT(hi / lo, 1.15f);  // gentle
}

}  // namespace
}  // namespace scenario

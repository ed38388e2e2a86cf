// Taps that must reach only what they are aimed at, played through the
// engine's input as a player's taps are: the fade cover keeps the controls
// under it out of reach but lets the round have a leap while a run fades in,
// a second finger never starts a run, a tap on the shop never also starts a
// run, the fork stays out of the menu, the menu's bagel turns about the
// vertical, and a purchase is never overwritten by a count-up that is still
// running or waiting.
#include "app/feel/round_feel.h"
#include "round/agent_fork.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using TapsScenario = ScenarioFixture;

MenuGameGood* tileOf(MenuController& menu, int goodId) {
    for (auto& ref : menu.gameGoods)
        if (MenuGameGood* t = ref.get(); t && t->data && t->data->id == goodId) return t;
    return nullptr;
}

// A point inside `r`, as close as it gets to `p` (canvas units), a little inside the edge.
simit::Vector2 nearestInside(const simit::Rect& r, simit::Vector2 p) {
    return {std::clamp(p.x, r.x + 2, r.x + r.width - 2), std::clamp(p.y, r.y + 2, r.y + r.height - 2)};
}

TEST_F(TapsScenario, RewardButtonTappedDuringTheFadeIntoARunDoesNothing) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeSelf(); }, 300)) << "no reward button";
    auto* reward = menu->panelReward->getComponent<simit::RectTransform>();
    tapPlayButton();
    frames(10);
    ASSERT_TRUE(coverShown());
    tapUi(*reward);
    EXPECT_EQ(card(), nullptr) << "the tap went through the cover to the reward button";
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
    seconds(3);
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(gc->isContinueUsed());
}

// The first swing runs while the screen still fades in from the run's start; its first chance
// to catch (the guide glows) may come and go before the cover has gone. A tap then is a leap.
TEST_F(TapsScenario, ATapInTheFirstGlowWhileTheRunFadesInLeapsAndCatches) {
    atEachShape([&] {
        bool tried = false;
        for (std::uint64_t seed = 1; seed <= 12 && !tried; ++seed) {
            if (seed > 1) {
                TearDown();
                SetUp();
            }
            launchToMenu(seed);
            ASSERT_FALSE(HasFatalFailure());
            auto* feel = engine->scene().findComponent<simit::app::RoundFeel>(true);
            ASSERT_NE(feel, nullptr);
            tapPlayButton();
            ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
            ASSERT_TRUE(coverShown());
            if (!playUntil([&] { return feel->guide.bright() || !coverShown(); }, 120) || !coverShown()) continue;
            tried = true;
            engine->input().press(0, engine->screen().size() * 0.5f);
            frames(1);
            engine->input().release(0);
            EXPECT_EQ(gc->gameState, State::Moving) << "seed " << seed << ": the tap under the cover was not a leap";
            EXPECT_TRUE(coverShown());
            EXPECT_TRUE(playUntil([&] { return gc->gameData.SCORE == 1; }, 90)) << "seed " << seed << ": no catch";
        }
        EXPECT_TRUE(tried) << "no seed glowed while the cover was up";
    });
}

TEST_F(TapsScenario, ATapOnTheRewardsPlaceWhileTheRunFadesInGivesNoReward) {
    atEachShape([&] {
        writeSaveFile(0, 0, 50);
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeSelf(); }, 300)) << "no reward button";
        const simit::Vector2 reward = simit::UiSystem::canvasToScreen(
            menu->panelReward->getComponent<simit::RectTransform>()->rect().center(), engine->screen());
        tapPlayButton();
        ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
        ASSERT_TRUE(coverShown());
        tapScreen(reward);
        EXPECT_EQ(card(), nullptr) << "the reward's video came up";
        EXPECT_EQ(gc->gameState, State::Moving) << "the round did not take the tap";
        seconds(3);
        EXPECT_EQ(card(), nullptr);
        EXPECT_LT(GameProgress::Instance().data.scoreTotal, 50 + GameData::REWARD_AMOUNT) << "a reward was paid";
    });
}

// Only the first touch's beginning starts a run: a finger that lands on the play button while
// another is held does not, whether that other lies on the table or on a control.
TEST_F(TapsScenario, ASecondFingerNeverStartsARun) {
    atEachShape([&] {
        writeSaveFile(0, 0, 0);
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        const simit::Screen& size = engine->screen();
        const simit::Vector2 table = simit::UiSystem::canvasToScreen(
            menu->textScoreBest->gameObject().getComponent<simit::RectTransform>()->rect().center(), size);
        const simit::Vector2 tile = simit::UiSystem::canvasToScreen(
            tileOf(*menu, 102)->gameObject().getComponent<simit::RectTransform>()->rect().center(), size);
        const simit::Vector2 play = playButtonPoint();
        struct Case {
            const char* name;
            simit::Vector2 first, second;
            bool starts;
        };
        const Case cases[] = {
            {"held on the table, then one on play", table, play, false},
            {"held on a shop tile, then one on play", tile, play, false},
            {"on play, then one on the table", play, table, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(gc->gameState, State::Menu);
            ASSERT_TRUE(waitForCover());
            const int taps = plays(kTap);
            engine->input().press(7, c.first);
            frames(2);
            engine->input().press(8, c.second);
            frames(2);
            engine->input().release(8);
            engine->input().release(7);
            frames(2);
            EXPECT_EQ(plays(kTap), taps + (c.starts ? 1 : 0));
            if (!c.starts) {
                EXPECT_TRUE(menu->isMenuEnabled()) << "a run started";
                continue;
            }
            ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
        }
    });
}

TEST_F(TapsScenario, ContinueTappedWhileTheScreenDarkensAfterNoThanksDoesNothing) {
    writeSaveFile(0, 0, 50);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(2));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120)) << "no continue offer";
    const auto buttons = continueButtons();
    ASSERT_EQ(buttons.size(), 2u);
    tapUi(*buttons[1]);  // No thanks
    frames(6);
    ASSERT_TRUE(coverShown());
    tapUi(*buttons[0]);  // Continue, under the darkening cover
    EXPECT_EQ(card(), nullptr) << "the tap went through the cover to Continue";
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    seconds(3);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(readSave().scores->scoreTotal, 52) << "no reward was paid";
    EXPECT_EQ(text(menu->textScoreTotal), "52");
}

TEST_F(TapsScenario, TapsOnTheShopTilesNearThePlayButtonStartNoRun) {
    writeSaveFile(0, 0, 20000);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    const simit::Vector2 play =
        simit::UiSystem::screenToCanvas(playButtonPoint(), engine->screen());
    for (int id : {102, 103, 202}) {
        SCOPED_TRACE(id);
        MenuGameGood* tile = tileOf(*menu, id);
        ASSERT_NE(tile, nullptr);
        const auto& rect = tile->gameObject().getComponent<simit::RectTransform>()->rect();
        const int clicks = plays(kButton);
        tapScreen(simit::UiSystem::canvasToScreen(nearestInside(rect, play), engine->screen()));
        seconds(1.5f);
        EXPECT_EQ(plays(kButton), clicks + 1) << "the tile did not get the tap";
        EXPECT_TRUE(tile->data->isBought);
        EXPECT_EQ(gc->gameState, State::Menu) << "the tap also started a run";
        EXPECT_TRUE(menu->isMenuEnabled());
        EXPECT_EQ(plays(kTap), 0);
    }
}

TEST_F(TapsScenario, TheForkAndItsShadowStayOutOfTheMenu) {
    settings.set("ads.simulated.force", "fail");  // no offer: the hunt goes back to the menu
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    AgentFork* fork = gc->fork.get();
    ASSERT_NE(fork, nullptr);
    EXPECT_FALSE(fork->gameObject().activeInHierarchy()) << "the fork shows in the menu";
    EXPECT_FALSE(fork->shadow->activeInHierarchy()) << "the fork's shadow shows in the menu";

    ASSERT_TRUE(startRun());
    EXPECT_TRUE(fork->gameObject().activeInHierarchy());
    EXPECT_TRUE(fork->shadow->activeInHierarchy());
    ASSERT_TRUE(winLeaps(1));
    // No tap: the fork arrives, lunges, and the run is over.
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Hunted; }, 900));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 200));
    seconds(1.2f);
    EXPECT_FALSE(fork->gameObject().activeInHierarchy()) << "the fork shows in the menu where it lunged";
    EXPECT_FALSE(fork->shadow->activeInHierarchy());
}

TEST_F(TapsScenario, TheMenuBagelTurnsAboutTheVertical) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    simit::GameObject* spinner = menu->rotatingSimit.get();
    ASSERT_NE(spinner, nullptr);
    simit::Transform* look = nullptr;  // what is drawn: the first mesh at or under the spinning object
    std::function<void(simit::Transform&)> find = [&](simit::Transform& t) {
        if (!look && t.gameObject().getComponent<simit::MeshRenderer>()) look = &t;
        for (simit::Transform* k : t.children()) find(*k);
    };
    find(spinner->transform());
    ASSERT_NE(look, nullptr);
    const simit::Quaternion start = look->rotation();
    for (float s : {0.4f, 0.75f, 1.1f}) {
        seconds(s);
        // The turn since the start, in world terms, leaves the vertical where it is.
        const simit::Vector3 up = (look->rotation() * glm::inverse(start)) * simit::kUp;
        EXPECT_NEAR(up.y, 1.0f, 1e-3f) << "after " << s << " s the bagel turned about a tilted axis";
    }
    // And it does turn.
    EXPECT_GT(glm::distance(look->up(), start * simit::kUp), 0.1f);
}

TEST_F(TapsScenario, APurchaseDuringTheRewardsCountUpKeepsTheNewTotal) {
    writeSaveFile(0, 0, 5000);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeSelf(); }, 300)) << "no reward button";
    tapUi(*menu->panelReward->getComponent<simit::RectTransform>());
    ASSERT_TRUE(watchAndCloseCard());
    EXPECT_EQ(readSave().scores->scoreTotal, 5100);
    // The count-up to 5100 waits a second: buy a bagel for 5000 before it starts.
    MenuGameGood* tile = tileOf(*menu, 102);
    ASSERT_NE(tile, nullptr);
    tapUi(*tile->gameObject().getComponent<simit::RectTransform>());
    ASSERT_TRUE(tile->data->isBought);
    EXPECT_EQ(text(menu->textScoreTotal), "100");
    seconds(3);
    EXPECT_EQ(readSave().scores->scoreTotal, 100);
    EXPECT_EQ(text(menu->textScoreTotal), "100") << "the count-up wrote its old target over the total";
}

TEST_F(TapsScenario, APurchaseWhileTheTotalCountsUpAfterARunKeepsTheNewTotal) {
    writeSaveFile(0, 0, 4998);
    settings.set("ads.simulated.force", "fail");
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(3));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    ASSERT_TRUE(waitForCover());
    seconds(0.2f);  // the count from 4998 to 5001 is running
    MenuGameGood* tile = tileOf(*menu, 103);
    ASSERT_NE(tile, nullptr);
    tapUi(*tile->gameObject().getComponent<simit::RectTransform>());
    ASSERT_TRUE(tile->data->isBought);
    seconds(2);
    EXPECT_EQ(readSave().scores->scoreTotal, 1);
    EXPECT_EQ(text(menu->textScoreTotal), "1");
}

}  // namespace
}  // namespace scenario

// The main menu in a whole session: the labels at first launch and after a
// run, the total counting up with "point", the reward video granted in the
// menu, one run per tap on the play button, a tap that waits for the files a
// run needs, and a data folder that takes nothing or goes away told once.
#include <filesystem>
#include <set>

#include "app/play_wait.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using MenuScenario = ScenarioFixture;

TEST_F(MenuScenario, FirstLaunchShowsZerosAndRunsNoCounter) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    seconds(3);  // longer than a counter's delay and run
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_EQ(text(menu->textScoreBest), "Best: 0");
    EXPECT_EQ(text(menu->textScoreLast), "Score: 0");
    EXPECT_EQ(text(menu->textScoreTotal), "0");
    EXPECT_EQ(plays(kPoint), 0);
    EXPECT_EQ(engine->tweens().countFor(menu->totalCounterTarget()), 0) << "a counter tween runs on the menu";
    // The save was written at launch with the fresh record.
    const auto saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(*saved.scores, (progress_codec::Scores{0, 0, 0}));
}

TEST_F(MenuScenario, RunOfTwelveCountsTheTotalFromHundredAfterASecond) {
    writeSaveFile(0, 20, 100);
    settings.set("ads.simulated.force", "fail");  // no continue offer: the loss goes to the menu
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text(menu->textScoreTotal), "100");
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(12));
    ASSERT_TRUE(leap(false));
    EXPECT_EQ(gc->gameData.SCORE, 12);

    // The score is saved at the loss, before the menu is back.
    const auto atLoss = readSave();
    ASSERT_EQ(atLoss.status, progress_codec::Status::Ok) << atLoss.error;
    EXPECT_EQ(*atLoss.scores, (progress_codec::Scores{12, 20, 112}));

    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    const double menuBack = now();
    EXPECT_EQ(text(menu->textScoreLast), "Score: 12");
    EXPECT_EQ(text(menu->textScoreBest), "Best: 20");
    EXPECT_EQ(text(menu->textScoreTotal), "100");
    const int pointsBefore = plays(kPoint);

    seconds(0.9f);
    EXPECT_EQ(text(menu->textScoreTotal), "100");
    EXPECT_EQ(plays(kPoint), pointsBefore);
    seconds(0.2f);
    ASSERT_EQ(plays(kPoint), pointsBefore + 1);
    EXPECT_NEAR(*playedAt(kPoint, menuBack) - menuBack, 1.0, 2 * kFrame);
    seconds(0.4f);
    const int midway = std::stoi(text(menu->textScoreTotal));
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 112);
    seconds(0.7f);
    EXPECT_EQ(text(menu->textScoreTotal), "112");
    EXPECT_EQ(plays(kPoint), pointsBefore + 1) << "\"point\" plays once per count";
}

TEST_F(MenuScenario, RewardInTheMenuSavesAtOnceAndCountsAfterASecond) {
    writeSaveFile(0, 0, 112);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeSelf(); }, 300)) << "no reward button";

    tapUi(*menu->panelReward->getComponent<simit::RectTransform>());
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->rewarded);
    ASSERT_TRUE(watchAndCloseCard());
    const double rewarded = now();

    // Saved at once; the label still shows the old total.
    const auto saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(saved.scores->scoreTotal, 212);
    EXPECT_EQ(text(menu->textScoreTotal), "112");
    EXPECT_EQ(gc->gameState, State::Menu) << "a reward in the menu starts no run";

    seconds(0.9f);
    EXPECT_EQ(text(menu->textScoreTotal), "112");
    seconds(1.3f);
    EXPECT_EQ(text(menu->textScoreTotal), "212");
    ASSERT_TRUE(playedAt(kPoint, rewarded).has_value());
    EXPECT_NEAR(*playedAt(kPoint, rewarded) - rewarded, 1.0, 3 * kFrame);
    // Every load fills, so another video is ready and the button stays.
    EXPECT_TRUE(menu->panelReward->activeSelf());
    EXPECT_EQ(gc->gameState, State::Menu);
}

TEST_F(MenuScenario, TwoQuickTapsOnThePlayButtonStartOneRun) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    const double first = now();
    tapPlayButton();
    frames(3);
    tapPlayButton();
    EXPECT_EQ(plays(kTap), 1);
    EXPECT_FALSE(menu->isMenuEnabled());

    // The first tap's fade is not restarted by the second: the run is set up one second after it.
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 200));
    EXPECT_NEAR(now() - first, 1.0, 4 * kFrame);
    const float round = gc->gameData.round();
    seconds(2);
    EXPECT_EQ(plays(kTap), 1);
    EXPECT_EQ(gc->gameData.round(), round);
    EXPECT_EQ(gc->gameState, State::Swinging);
}

TEST_F(MenuScenario, TouchesThatMissThe3DObjectsStartNothing) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    tapScreen({700, 1260});  // the top right corner: nothing there
    seconds(1.5f);
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_TRUE(menu->isMenuEnabled());
    EXPECT_EQ(plays(kTap), 0);
}

TEST_F(MenuScenario, ADataFolderThatTakesNothingIsToldOnce) {
    // The data folder lies under a plain file: nothing can ever be saved there.
    { std::ofstream(tmp.file("plain")) << "x"; }
    settings.folders = {tmp.file("plain") + "/data", tmp.path(), SIMIT_BINARY_DIR "/assets"};
    settings.set("ads.simulated.force", "fail");
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(GameProgress::Instance().saveFailed());
    ASSERT_TRUE(menu->textNotice->gameObject().activeInHierarchy());
    EXPECT_EQ(text(menu->textNotice), "Progress cannot be saved here: it will not be kept");
    seconds(4);
    EXPECT_FALSE(menu->textNotice->gameObject().activeInHierarchy());
    // A run, a loss, the menu again: the game goes on, and does not say it twice.
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(1));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    seconds(1.5f);
    EXPECT_FALSE(menu->textNotice->gameObject().activeInHierarchy());
    EXPECT_EQ(text(menu->textScoreBest), "Best: 1") << "the scores are kept for this session";
}


// Where the files a run needs stream in behind the menu (the web's later
// package), a tap on play before they are all there waits, with a ring about
// the button that fills as they come, and the run starts by itself once the
// last one is handed over: never a run on a bare table or with silent catches.
TEST_F(MenuScenario, APlayTapBeforeTheRunsFilesHaveComeWaitsWithAFillingRing) {
    std::set<std::string> onTheirWay{"Textures/TableC", "Sounds/collect", "Sprites/tutorial1"};
    float arrived = 0.25f;
    beforeAssembly = [&](simit::Engine& e) {
        e.resources().setAwaited([&](const std::string& path) { return onTheirWay.count(path) > 0; });
        e.resources().setArrivalProgress([&] { return arrived; });
        e.addPump([&e] { e.resources().handOverArrived(2); });
    };
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    auto* wait = engine->scene().findComponent<simit::app::PlayWait>();
    ASSERT_NE(wait, nullptr);
    const auto litDots = [&] {
        int lit = 0, shown = 0;
        for (const auto& d : wait->dots) {
            shown += d->color.a > 0.01f;
            lit += d->color.a > 0.9f;
        }
        return std::pair{lit, shown};
    };
    EXPECT_EQ(litDots().second, 0) << "no ring while nothing waits";

    tapPlayButton();
    frames(2);
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_TRUE(wait->waiting());
    EXPECT_EQ(plays(kTap), 0);
    EXPECT_EQ(litDots(), std::pair(6, 24)) << "a quarter of the ring, for a quarter come";
    arrived = 0.75f;
    frames(1);
    EXPECT_EQ(litDots().first, 18);

    seconds(2);  // it waits as long as it takes
    EXPECT_EQ(gc->gameState, State::Menu);
    onTheirWay.clear();
    arrived = 1;
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 200));
    EXPECT_EQ(plays(kTap), 1) << "the tap's sound once, when the run starts";
    EXPECT_FALSE(wait->waiting());
    EXPECT_EQ(litDots().second, 0);
    EXPECT_EQ(engine->resources().pendingCount(), 0u);
    EXPECT_EQ(engine->resources().texture("Textures/TableC")->width, 256);
}

TEST_F(MenuScenario, ADataFolderRemovedWhileTheGameRunsIsToldAndNotMadeAgain) {
    const std::string data = tmp.file("data");
    std::filesystem::create_directories(data);
    settings.folders = {data, tmp.path(), SIMIT_BINARY_DIR "/assets"};
    settings.set("ads.simulated.force", "fail");
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(1));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    seconds(1.5f);
    EXPECT_FALSE(GameProgress::Instance().saveFailed());

    std::filesystem::remove_all(data);  // the player removes the folder while the game runs
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(2));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    seconds(0.5f);
    EXPECT_TRUE(GameProgress::Instance().saveFailed());
    EXPECT_TRUE(menu->textNotice->gameObject().activeInHierarchy());
    EXPECT_EQ(text(menu->textNotice), "Progress cannot be saved here: it will not be kept");
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Error, "the data folder " + data + " is not there"));
    EXPECT_FALSE(std::filesystem::exists(data)) << "a folder that went is not made again, unlocked";
    seconds(1);
    EXPECT_EQ(text(menu->textScoreBest), "Best: 2") << "the game plays on with the session's scores";
    ASSERT_TRUE(startRun());
}

}  // namespace
}  // namespace scenario

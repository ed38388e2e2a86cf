// Replays in a whole session: a run played by taps is kept as the best run's
// replay and plays again, its continue included, to the same score and event
// trace, without touching the progress; a touch skips it; a replay that
// leaves its run's record stops at once, before it shows a loss the run never
// had. The day's table gives every player the same treats, however they tap.
#include "platform/files.h"
#include "progress/replay_code.h"
#include "progress/replay_store.h"
#include "progress/table_day.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

class ReplayScenario : public ScenarioFixture {
protected:
    struct Ending {
        bool whole;
        int score;
    };
    std::vector<Ending> endings;

    void watchEndings() {
        gc->moments.replayEnded = [this](bool whole, int score) { endings.push_back({whole, score}); };
    }
    // A run of `wins` catches and then a miss, from the menu back to the menu.
    void playRun(int wins) {
        ASSERT_TRUE(startRun());
        ASSERT_TRUE(winLeaps(wins));
        ASSERT_TRUE(leap(false));
        ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 60)) << "no continue offer";
        tapUi(*continueButtons()[1]);  // no, thanks
        ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 300));
    }
    // Starts `replay` from the menu and plays until the menu is back.
    void watch(const Replay& replay) {
        gc->PlayReplay(replay);
        gc->HideMenuWithAnimation();
        ASSERT_TRUE(playUntil([&] { return gc->isReplaying(); }, 120));
        ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 60 * 120));
    }
    int plays(const char* clip, double from) const {
        int n = 0;
        for (const auto& e : audio->events())
            if (e.kind == simit::HeadlessAudio::Kind::Play && e.clip == clip && e.time >= from) ++n;
        return n;
    }
};

TEST_F(ReplayScenario, TheBestRunPlaysAgainToItsScoreAndTraceAndLeavesTheProgressAsItWas) {
    settings.set("ads.simulated.force", "fail");  // no continue offered, no interstitial
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    watchEndings();
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(5));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 300));

    const std::optional<Replay>& best = ReplayStore::Instance().bestRun();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 5);
    EXPECT_EQ(best->trace, gc->tape().trace().checksum());
    EXPECT_EQ(std::count_if(best->events.begin(), best->events.end(),
                            [](auto& e) { return e.action == Replay::Action::Tap; }),
              6);
    // What the file beside the save holds reads back as the same replay.
    const auto file = replay_code::read(simit::files::readText(tmp.file("BestRun.replay")).value(), SIMIT_VERSION);
    ASSERT_TRUE(file.replay) << replay_code::describe(file.problem);
    EXPECT_EQ(*file.replay, *best);

    const auto saveBefore = readBytes(savePath());
    const double start = engine->time().time;
    watch(*best);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_TRUE(endings[0].whole);
    EXPECT_EQ(endings[0].score, 5);
    EXPECT_EQ(gc->tape().trace().checksum(), best->trace) << "the same events at the same frames, to the bit";
    EXPECT_EQ(plays(kTap, start), 6) << "the same sounds: a tap a leap";
    EXPECT_EQ(plays(kFail, start), 1);
    EXPECT_EQ(readBytes(savePath()), saveBefore) << "a replay writes no progress";
    EXPECT_EQ(ReplayStore::Instance().bestRun()->score, 5);
}

TEST_F(ReplayScenario, AContinuedRunPlaysItsContinueFromTheReplay) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    watchEndings();
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(3));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 60));
    tapUi(*continueButtons()[0]);
    ASSERT_TRUE(watchAndCloseCard());
    seconds(0.6f);  // the missed treat's point lands
    ASSERT_TRUE(winLeaps(2));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 300));
    const std::optional<Replay> best = ReplayStore::Instance().bestRun();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 6) << "three, the missed treat the continue collects, two more";
    ASSERT_EQ(std::count_if(best->events.begin(), best->events.end(),
                            [](const Replay::Event& e) { return e.action == Replay::Action::Continue; }),
              1);

    bool cardShown = false;
    afterFrame = [&] { cardShown = cardShown || card() != nullptr; };
    watch(*best);
    afterFrame = nullptr;
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_TRUE(endings[0].whole);
    EXPECT_EQ(endings[0].score, 6);
    EXPECT_EQ(gc->tape().trace().checksum(), best->trace);
    EXPECT_FALSE(cardShown) << "no advert in a replay";
    EXPECT_TRUE(continuePanelHidden()) << "nor a continue offer";
}

TEST_F(ReplayScenario, ATouchSkipsAReplayAndAReplayThatLeavesItsRecordStopsBeforeALossItNeverHad) {
    settings.set("ads.simulated.force", "fail");
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    watchEndings();
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(4));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 300));
    const Replay best = *ReplayStore::Instance().bestRun();

    // Skipped in its second swing: back to the menu, no ending told.
    gc->PlayReplay(best);
    gc->HideMenuWithAnimation();
    ASSERT_TRUE(playUntil([&] { return gc->isReplaying() && gc->gameData.round() >= 1; }, 600));
    gc->StopReplay();
    EXPECT_FALSE(gc->isReplaying());
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 300));
    EXPECT_TRUE(endings.empty());

    // Its second tap a few frames early: that leap misses where the run caught, and the replay
    // stops there, without the "fail" of a loss its run never had.
    Replay changed = best;
    changed.events[1].frame -= 9;
    const double start = engine->time().time;
    watch(changed);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_FALSE(endings[0].whole);
    EXPECT_EQ(plays(kFail, start), 0);
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Warning, "The replay left its run's record at frame"));
}

TEST_F(ReplayScenario, TheDaysTableDropsTheSameTreatsWhateverTheTapsAndTheClock) {
    settings.set("ads.simulated.force", "fail");
    launchToMenu(5);
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t day = *table_day::parseDay("2027-01-05");
    // Where each swing's treat lies, seen from the waiting bagel along the swing's base angle.
    auto offsets = [&](int wins, int waitFrames) {
        std::vector<std::pair<float, float>> out;
        gc->PlayTableOfDay(day);
        EXPECT_TRUE(startRun());
        for (int i = 0; i <= wins; ++i) {
            frames(waitFrames);
            const GameData& d = gc->gameData;
            const simit::Vector3 p = treat()->transform().position() - d.posSimitWaiting;
            out.emplace_back(std::atan2(p.x, p.z) - d.directionRadian, std::hypot(p.x, p.z));
            if (i < wins) {
                EXPECT_TRUE(leap(true));
            }
        }
        EXPECT_TRUE(leap(false));
        EXPECT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 300));
        return out;
    };
    const auto first = offsets(3, 30);
    const auto second = offsets(3, 3);  // other moments: other crumbs and glass draws in between
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(std::remainder(first[i].first - second[i].first, 2 * simit::kPi), 0, 1e-4) << "swing " << i;
        EXPECT_NEAR(first[i].second, second[i].second, 1e-3) << "swing " << i;
    }
    const auto kept = ReplayStore::Instance().day(day);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->counted, 3) << "the first run of the day counts";
    EXPECT_EQ(kept->best, 3);
}

}  // namespace
}  // namespace scenario

// The replays kept beside the save, on a real temporary data folder: the best
// run only grows, the day's first run counts and its best never moves back;
// a damaged file and one of another version are refused with a line, moved
// aside and replaced by the next run; a day's line that does not read sets the
// file aside with the lines that read kept.
#include "progress/replay_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "progress/replay_code.h"
#include "progress/table_day.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using simit::LogLevel;

Replay run(int score, std::optional<std::int32_t> day = std::nullopt, std::string version = "0.1.0") {
    Replay r;
    r.gameVersion = std::move(version);
    r.tableSeed = 77;
    r.tableDay = day;
    for (int i = 0; i < score + 1; ++i) r.events.push_back({60LL + 50 * i, Replay::Action::Tap});
    r.events.push_back({60LL + 50 * (score + 1), Replay::Action::Missed});
    r.score = score;
    return r;
}

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(tmp.file("data")); }
    // Made as the scene makes it (its version set before its creation hook reads the files).
    ReplayStore& create() {
        ReplayStore* made = nullptr;
        engine.assemble([&](simit::Scene& scene) {
            made = &scene.createObject("store").addComponent<ReplayStore>(tmp.file("data"));
            made->gameVersion = "0.1.0";
        });
        return *made;
    }
    void put(const char* name, const std::string& text) {
        std::ofstream(tmp.file(std::string("data/") + name)) << text;
    }
    std::string read(const char* name) {
        return simit::files::readText(tmp.file(std::string("data/") + name)).value_or("");
    }
    int asideCount(const std::string& kind) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(tmp.file("data")))
            if (e.path().filename().string().find(kind) != std::string::npos) ++n;
        return n;
    }

    simit::test::TempFolder tmp;
    simit::Engine engine;
    simit::LogCapture log;
};

TEST_F(ReplayStoreTest, TheBestRunOnlyGrowsAndIsReadBackAtTheNextLaunch) {
    ReplayStore& store = create();
    EXPECT_FALSE(store.bestRun());
    store.RunFinished(run(0));
    EXPECT_FALSE(store.bestRun()) << "a run of no points is nothing to watch";
    store.RunFinished(run(7));
    store.RunFinished(run(4));
    ASSERT_TRUE(store.bestRun());
    EXPECT_EQ(store.bestRun()->score, 7);
    store.RunFinished(run(9));
    EXPECT_EQ(store.bestRun()->score, 9);
    EXPECT_EQ(read("BestRun.replay"), replay_code::encode(run(9)) + "\n");

    simit::scene().destroy(store.gameObject());
    simit::engine().frame(0);
    const ReplayStore& again = create();
    ASSERT_TRUE(again.bestRun());
    EXPECT_EQ(*again.bestRun(), run(9));
}

TEST_F(ReplayStoreTest, ADamagedBestRunAndOneOfAnotherVersionAreRefusedKeptAsideAndReplaced) {
    struct Case {
        std::string text;
        const char* aside;
        const char* line;
    };
    std::string damaged = replay_code::encode(run(5));
    damaged[12] = damaged[12] == 'A' ? 'B' : 'A';
    const Case cases[] = {
        {damaged, "damaged", "it holds a damaged replay code"},
        {"not a replay at all", "damaged", "it holds no replay code in it"},
        {replay_code::encode(run(5, std::nullopt, "0.0.9")), "other-version", "it was recorded by version 0.0.9"},
        {std::string(replay_code::kMostChars + 100, 'A'), "damaged", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aside);
        fs::remove_all(tmp.file("data"));
        fs::create_directories(tmp.file("data"));
        put("BestRun.replay", c.text);
        log.clear();
        ReplayStore& store = create();
        EXPECT_FALSE(store.bestRun());
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "cannot be shown by this version")) << c.text.substr(0, 30);
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, c.line));
        EXPECT_EQ(asideCount(std::string("BestRun.replay.") + c.aside), 1) << "kept aside, never deleted";
        EXPECT_FALSE(fs::exists(tmp.file("data/BestRun.replay")));
        store.RunFinished(run(2));
        EXPECT_EQ(read("BestRun.replay"), replay_code::encode(run(2)) + "\n") << "the next best run is kept anew";
        simit::scene().destroy(store.gameObject());
        simit::engine().frame(0);
    }
}

TEST_F(ReplayStoreTest, TheDaysFirstRunCountsAndItsBestNeverMovesBack) {
    const std::int32_t day = *table_day::parseDay("2027-01-05");
    ReplayStore& store = create();
    EXPECT_FALSE(store.day(day));
    store.RunFinished(run(12, day));
    store.RunFinished(run(30, day));
    store.RunFinished(run(5, day));
    store.RunFinished(run(50));  // not the day's table: its line is untouched
    ASSERT_TRUE(store.day(day));
    EXPECT_EQ(store.day(day)->counted, 12);
    EXPECT_EQ(store.day(day)->best, 30);
    EXPECT_EQ(store.day(day)->countedCode, replay_code::encode(run(12, day)));
    // The clock went back a year: that day's table is played; today's line stays as it was.
    store.RunFinished(run(3, day - 365));
    EXPECT_EQ(store.day(day)->best, 30);
    EXPECT_EQ(store.day(day - 365)->counted, 3);
    EXPECT_EQ(read("TablesOfTheDay.txt"), "2026-01-05 3 3 " + replay_code::encode(run(3, day - 365)) +
                                              "\n2027-01-05 12 30 " + replay_code::encode(run(12, day)) + "\n");

    simit::scene().destroy(store.gameObject());
    simit::engine().frame(0);
    ReplayStore& again = create();
    EXPECT_EQ(again.day(day)->best, 30);
    EXPECT_EQ(again.day(day)->counted, 12);
    // The oldest days go once more are kept than the store keeps; the one just played never.
    for (int i = 1; i <= static_cast<int>(ReplayStore::KEPT_DAYS); ++i) again.RunFinished(run(1, day + i));
    EXPECT_FALSE(again.day(day - 365));
    EXPECT_FALSE(again.day(day));
    EXPECT_TRUE(again.day(day + 1));
    again.RunFinished(run(2, day - 1000));
    EXPECT_TRUE(again.day(day - 1000));
}

TEST_F(ReplayStoreTest, TheDaysFirstRunCountsFromItsStartEvenLeftUnfinished) {
    const std::int32_t day = *table_day::parseDay("2027-01-05");
    ReplayStore& store = create();
    EXPECT_TRUE(store.DayRunStarted(day));
    EXPECT_EQ(read("TablesOfTheDay.txt"), "2027-01-05 0 0\n") << "written as it starts";
    // The game is closed in the middle of that run; at the next launch the day is played already.
    simit::scene().destroy(store.gameObject());
    simit::engine().frame(0);
    ReplayStore& again = create();
    ASSERT_TRUE(again.day(day));
    EXPECT_EQ(again.day(day)->counted, 0);
    EXPECT_FALSE(again.DayRunStarted(day)) << "practice from now on";
    again.RunFinished(run(9, day), false);
    EXPECT_EQ(again.day(day)->counted, 0);
    EXPECT_EQ(again.day(day)->best, 9);
    // A day started and finished in one go counts its run.
    EXPECT_TRUE(again.DayRunStarted(day + 1));
    again.RunFinished(run(4, day + 1), true);
    EXPECT_EQ(again.day(day + 1)->counted, 4);
    EXPECT_EQ(again.day(day + 1)->countedCode, replay_code::encode(run(4, day + 1)));
}

TEST_F(ReplayStoreTest, ADaysLineThatDoesNotReadSetsTheFileAsideAndTheRestIsKept) {
    put("TablesOfTheDay.txt", "2027-01-04 10 20\n2027-13-01 1 1\n2027-01-05 9 4\nrubbish\n2027-01-06 3 7 " +
                                  replay_code::encode(run(3)) + "\n");
    const ReplayStore& store = create();
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "3 of its lines do not read"));
    EXPECT_EQ(asideCount("TablesOfTheDay.txt.damaged"), 1);
    ASSERT_TRUE(store.day(*table_day::parseDay("2027-01-04")));
    EXPECT_EQ(store.day(*table_day::parseDay("2027-01-04"))->best, 20);
    EXPECT_EQ(store.day(*table_day::parseDay("2027-01-06"))->counted, 3);
    EXPECT_FALSE(store.day(*table_day::parseDay("2027-01-05")))
        << "a best below its counted score is no line play leaves";
    EXPECT_EQ(read("TablesOfTheDay.txt"), "2027-01-04 10 20\n2027-01-06 3 7 " + replay_code::encode(run(3)) + "\n");
}

}  // namespace

// The progress store on a real temporary data folder: first launch, loading,
// migration, purchases, selection, damaged saves and how the file is written.
#include "progress/game_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "progress/progress_codec.h"
#include "support/golden.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using simit::LogLevel;
using Type = GameContent::DataGood::Type;

// Gives each test its own temporary folder, engine and log. The usual pattern is put() to lay down
// a save, create() to start the store on it, then saved() or reread() to compare the file with the
// record in memory.
class GameProgressTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths built on
    // an empty folder name.
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    // A store made the way the scene makes it: adding it runs its creation hook.
    GameProgress& create() {
        // Loading, and any rewriting of the save, happens inside this call, so a test must put its
        // file in place beforehand. The data folder need not exist: the store makes it when it
        // first saves.
        return simit::scene().createObject("progress").addComponent<GameProgress>(tmp.file("data"));
    }

    std::string save() const { return tmp.file("data/GameProgress.dat"); }
    // Writes the bytes straight to the save's place, replacing what was there. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before a store is
    // created. It bypasses the files module, so a change listener does not count it.
    void put(const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(tmp.file("data"));
        std::ofstream(save(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // A missing save reads as no bytes, so a comparison with a golden file fails in the ordinary
    // way.
    std::vector<std::uint8_t> saved() const { return simit::files::readFile(save()).value_or(std::vector<std::uint8_t>{}); }
    // Decodes what is on disk now, which shows whether a change was really saved and not just made
    // in memory.
    progress_codec::Decoded reread() const { return progress_codec::decode(saved()); }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.file("data"))) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order. Once sorted, "GameProgress.dat" comes before a
        // longer name that starts with it, so tests can use index 0 for the save and 1 for a file
        // moved aside.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are destroyed in reverse order: the log capture first, then the engine with its
    // scene, and the folder last, so the store never outlives its folder.
    simit::test::TempFolder tmp;
    simit::Engine engine;
    simit::LogCapture log;
};

// Expects the starting catalogue: four goods of each kind, with the first of each (101 and 201)
// free, owned and selected, and the rest priced 5000 and locked. It serves both the record in
// memory and one decoded from disk.
void expectDefaultGoods(const GameProgressData& d) {
    ASSERT_EQ(d.goodsSimit.size(), 4u);
    ASSERT_EQ(d.goodsPlate.size(), 4u);
    ASSERT_EQ(d.goodsAll.size(), 8u);
    for (const auto& [id, g] : d.goodsAll) {
        const bool owned = id == 101 || id == 201;
        EXPECT_EQ(g->isBought, owned) << id;
        EXPECT_EQ(g->isAvailable, owned) << id;
        EXPECT_EQ(g->isSelected, owned) << id;
        EXPECT_EQ(g->price, owned ? 0 : 5000) << id;
    }
    // These compare pointers: the selection must be the very object in goodsAll, not an equal
    // copy.
    EXPECT_EQ(d.selectedSimit, d.goodsAll.find(101));
    EXPECT_EQ(d.selectedPlate, d.goodsAll.find(201));
    EXPECT_EQ(d.currentVersion, "1.1");
}

// With no data folder at all, creation alone must fill the record and write it. The file is
// compared byte for byte with the golden one, so a change in field order or default values shows
// up here.
TEST_F(GameProgressTest, FirstLaunchWritesTheFreshRecord) {
    GameProgress& p = create();
    EXPECT_TRUE(log.has(LogLevel::Info, save()));
    EXPECT_TRUE(log.has(LogLevel::Info, "GameProgress File Doesnt Exist"));
    expectDefaultGoods(p.data);
    EXPECT_EQ(p.data.scoreLast, 0);
    EXPECT_EQ(p.data.scoreBest, 0);
    EXPECT_EQ(p.data.scoreTotal, 0);
    EXPECT_EQ(saved(), golden::bytes("fresh.dat"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// The last score belongs to one session, so a start sets it to zero while best and total stay. The
// reread proves the reset reached the disk too; Scores lists last, best and total in that order.
TEST_F(GameProgressTest, LoadingResetsScoreLastAndKeepsTheOtherScores) {
    put(golden::bytes("scores.dat"));
    GameProgress& p = create();
    EXPECT_FALSE(log.has(LogLevel::Info, "GameProgress File Doesnt Exist"));
    EXPECT_EQ(p.data.scoreLast, 0);
    EXPECT_EQ(p.data.scoreBest, 42);
    EXPECT_EQ(p.data.scoreTotal, 12345);
    const auto again = reread();
    ASSERT_EQ(again.status, progress_codec::Status::Ok);
    EXPECT_EQ(again.scores, (progress_codec::Scores{0, 42, 12345}));
}

// After loading, the list, the map and the selection must point to one object per good. Otherwise
// a flag changed through one of them would be stale in the others.
TEST_F(GameProgressTest, ReloadedGoodsAreShared) {
    put(golden::bytes("purchases.dat"));
    GameProgress& p = create();
    ASSERT_EQ(p.data.selectedSimit->id, 102);
    EXPECT_EQ(p.data.selectedSimit, p.data.goodsSimit.find(102));
    EXPECT_EQ(p.data.selectedSimit, p.data.goodsAll.find(102));
    p.data.goodsSimit.find(102)->isSelected = false;
    EXPECT_FALSE(p.data.selectedSimit->isSelected);
}

// A save with an older catalogue version gets the default goods again but keeps its best and total
// scores. This counts as a normal upgrade, so no error is logged.
TEST_F(GameProgressTest, AnOlderCatalogueIsRebuiltAndThePointsStay) {
    put(golden::bytes("old-version.dat"));
    GameProgress& p = create();
    expectDefaultGoods(p.data);
    EXPECT_EQ(p.data.scoreBest, 19);
    EXPECT_EQ(p.data.scoreTotal, 777);
    auto again = reread();
    ASSERT_EQ(again.status, progress_codec::Status::Ok);
    expectDefaultGoods(*again.record);
    EXPECT_EQ(again.scores, (progress_codec::Scores{0, 19, 777}));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// A missing version is treated like an old one: goods 102 and 203, bought in this record, return
// to their defaults while the 260 points stay.
TEST_F(GameProgressTest, ARecordWithoutVersionIsRebuilt) {
    GameProgressData old = golden::record("purchases");
    old.currentVersion.reset();
    put(progress_codec::encode(old));
    GameProgress& p = create();
    expectDefaultGoods(p.data);
    EXPECT_EQ(p.data.scoreTotal, 260);
}

// The balance equals the price, the lowest that is enough: 5000 - 5000 leaves 0. Buying makes the
// good owned and available but does not select it, so 101 stays in use.
TEST_F(GameProgressTest, BuyGoodWithEnoughPoints) {
    GameProgress& p = create();
    p.data.scoreTotal = 5000;
    p.BuyGood(102);
    const GoodPtr g = p.data.goodsAll.find(102);
    EXPECT_TRUE(g->isBought);
    EXPECT_TRUE(g->isAvailable);
    EXPECT_FALSE(g->isSelected);
    EXPECT_EQ(p.data.scoreTotal, 0);
    EXPECT_EQ(p.data.selectedSimit->id, 101);
    EXPECT_TRUE(log.has(LogLevel::Info, "102"));
    EXPECT_TRUE(log.hasContaining(LogLevel::Info, "{101: bought, 102: 5000, 103: 5000"));
    auto again = reread();
    ASSERT_EQ(again.status, progress_codec::Status::Ok);
    EXPECT_TRUE(again.record->goodsAll.find(102)->isBought);
    EXPECT_EQ(again.scores->scoreTotal, 0);
}

// One point short of the price, the purchase is refused.
TEST_F(GameProgressTest, BuyGoodWithoutEnoughPointsChangesNothingButSaves) {
    GameProgress& p = create();
    p.data.scoreTotal = 4999;
    // With the file from creation removed, its presence after the call proves that a refused
    // purchase still saves.
    fs::remove(save());
    p.BuyGood(102);
    EXPECT_FALSE(p.data.goodsAll.find(102)->isBought);
    EXPECT_FALSE(p.data.goodsAll.find(102)->isAvailable);
    EXPECT_EQ(p.data.scoreTotal, 4999);
    ASSERT_TRUE(fs::exists(save()));
    EXPECT_EQ(reread().scores->scoreTotal, 4999);
}

TEST_F(GameProgressTest, BuyGoodOfAnUnknownIdWarnsAndChangesNothing) {
    GameProgress& p = create();
    p.data.scoreTotal = 9000;
    p.BuyGood(999);
    EXPECT_TRUE(log.has(LogLevel::Warning, "BuyGood: there is no good with id 999; nothing bought"));
    EXPECT_EQ(p.data.scoreTotal, 9000);
    // Creation saved a total of 0, so finding 9000 on disk shows that BuyGood saves even for an
    // unknown id.
    EXPECT_EQ(reread().scores->scoreTotal, 9000);
}

// Selecting a plate leaves the chosen simit alone, and the reverse. After the reread the selected
// plate must again be the list's own object.
TEST_F(GameProgressTest, SelectGoodChangesOnlyItsKind) {
    GameProgress& p = create();
    const GoodPtr plate = p.data.goodsAll.find(203);
    p.SelectGood(plate);
    EXPECT_EQ(p.data.selectedPlate, plate);
    EXPECT_EQ(p.data.selectedSimit->id, 101);
    auto again = reread();
    ASSERT_EQ(again.status, progress_codec::Status::Ok);
    EXPECT_EQ(again.record->selectedPlate->id, 203);
    EXPECT_EQ(again.record->selectedPlate, again.record->goodsPlate.find(203));

    p.SelectGood(p.data.goodsAll.find(104));
    EXPECT_EQ(p.data.selectedSimit->id, 104);
    EXPECT_EQ(p.data.selectedPlate, plate);
}

TEST_F(GameProgressTest, SelectGoodRefusesAGoodThatIsNotTheRecordsOwn) {
    GameProgress& p = create();
    // The copy has the same id and values but another address. Selecting it would break the
    // sharing, and the decoder rejects a saved selection that is not a list entry; the final
    // reread checks that this did not happen.
    const auto copy = std::make_shared<GameContent::DataGood>(*p.data.goodsAll.find(203));
    p.SelectGood(copy);
    EXPECT_TRUE(log.has(LogLevel::Warning, "SelectGood: good 203 is not one of the record's goods; selection unchanged"));
    EXPECT_EQ(p.data.selectedPlate->id, 201);
    EXPECT_EQ(reread().status, progress_codec::Status::Ok);
}

// A save whose goods do not hold together is renamed, not overwritten, and a new one is built from
// what could be salvaged. Here the scores, the two purchases and both selections survive.
TEST_F(GameProgressTest, DamagedGoodsAreMovedAsideAndTheScoresAndPurchasesKept) {
    GameProgressData broken = golden::record("purchases");  // 102 and 203 bought and in use
    broken.selectedSimit = std::make_shared<GameContent::DataGood>(*broken.selectedSimit);  // a copy: not shared
    const auto bytes = progress_codec::encode(broken);
    put(bytes);
    GameProgress& p = create();
    EXPECT_EQ(p.data.scoreLast, 0);
    EXPECT_EQ(p.data.scoreBest, 58);
    EXPECT_EQ(p.data.scoreTotal, 260);
    for (const auto& [id, g] : p.data.goodsAll) {
        // 101 and 201 are owned by default, so just 102 and 203 count towards the "2 purchases" in
        // the log.
        const bool owned = id == 101 || id == 102 || id == 201 || id == 203;
        EXPECT_EQ(g->isBought, owned) << id;
        EXPECT_EQ(g->isSelected, id == 102 || id == 203) << id;
    }
    EXPECT_EQ(p.data.selectedSimit, p.data.goodsAll.find(102));
    EXPECT_EQ(p.data.selectedPlate, p.data.goodsAll.find(203));

    const auto names = folderEntries();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "GameProgress.dat");
    // rfind with position 0 tests for a prefix; what follows the hyphen is left open.
    EXPECT_EQ(names[1].rfind("GameProgress.dat.damaged-", 0), 0u) << names[1];
    // The file moved aside must hold the damaged bytes unchanged, so nothing in it is lost.
    EXPECT_EQ(simit::files::readFile(tmp.file("data/" + names[1])), bytes);
    const auto lines = log.lines();
    const auto error = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.level == LogLevel::Error; });
    // This has to be fatal, since the checks below dereference the iterator.
    ASSERT_NE(error, lines.end());
    EXPECT_NE(error->text.find(save()), std::string::npos) << error->text;
    EXPECT_NE(error->text.find(tmp.file("data/" + names[1])), std::string::npos) << error->text;
    EXPECT_NE(error->text.find("selectedSimit"), std::string::npos) << error->text;
    EXPECT_NE(error->text.find("kept its scores and 2 purchases"), std::string::npos) << error->text;
    EXPECT_EQ(reread().scores, (progress_codec::Scores{0, 58, 260}));
}

// A null selection is milder than a broken one: the gap is filled with the default and the save is
// rewritten under its own name, with a warning in place of an error and no file moved aside. The
// purchase of 102 is kept though its selection is gone.
TEST_F(GameProgressTest, ARecordWithNullGoodsIsRebuiltInPlaceKeepingWhatItHolds) {
    GameProgressData partial = golden::record("purchases");
    partial.selectedSimit = nullptr;  // the formatter writes a null selection as it is
    put(progress_codec::encode(partial));
    GameProgress& p = create();
    EXPECT_EQ(p.data.scoreBest, 58);
    EXPECT_EQ(p.data.scoreTotal, 260);
    EXPECT_TRUE(p.data.goodsAll.find(102)->isBought);
    EXPECT_EQ(p.data.selectedSimit, p.data.goodsAll.find(101)) << "no saved selection: the default one";
    EXPECT_EQ(p.data.selectedPlate, p.data.goodsAll.find(203));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"GameProgress.dat"})) << "nothing is set aside";
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "null"));
    EXPECT_EQ(reread().status, progress_codec::Status::Ok);
}

// When not even the scores can be read, the store starts from the defaults, and the new save
// equals that of a first launch. The original bytes stay in the renamed file.
TEST_F(GameProgressTest, AnUnreadableSaveIsMovedAsideAndAFreshRecordUsed) {
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    put(junk);
    GameProgress& p = create();
    expectDefaultGoods(p.data);
    EXPECT_EQ(p.data.scoreTotal, 0);
    const auto names = folderEntries();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(simit::files::readFile(tmp.file("data/" + names[1])), junk);
    EXPECT_TRUE(log.hasContaining(LogLevel::Error, "not an MS-NRBF stream"));
    EXPECT_EQ(saved(), golden::bytes("fresh.dat"));
}

// The ids run 102, 103, 104, 102, 103, so the loop covers new purchases and goods already owned.
// No temporary or backup file may remain after repeated saves.
TEST_F(GameProgressTest, SavingLeavesOnlyTheSaveFile) {
    GameProgress& p = create();
    for (int i = 0; i < 5; ++i) {
        p.data.scoreTotal = 6000;
        p.BuyGood(102 + i % 3);
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"GameProgress.dat"});
}

TEST_F(GameProgressTest, AShorterRecordReplacesALongerFileWhole) {
    GameProgressData longer = golden::record("scores");
    longer.goodsAll.find(104)->imageName.assign(5000, 'x');
    auto bytes = progress_codec::encode(longer);
    // The size of the graph alone, taken before the 300 extra bytes, so the later size check
    // cannot pass merely because that tail was dropped.
    const std::size_t graph = bytes.size();
    bytes.insert(bytes.end(), 300, 0xee);  // old bytes after the end record are ignored
    put(bytes);
    GameProgress& p = create();
    EXPECT_EQ(p.data.goodsAll.find(104)->imageName.size(), 5000u);
    p.data.goodsAll.find(104)->imageName = "Sprites/gamegoods/item_simitD";
    p.Save();
    EXPECT_LT(saved().size(), graph);
    EXPECT_EQ(saved(), progress_codec::encode(p.data));
    auto again = reread();
    ASSERT_EQ(again.status, progress_codec::Status::Ok);
    // The graph must end exactly where the file ends; a leftover tail of the longer file would
    // make the file size larger than graphEnd.
    EXPECT_EQ(again.graphEnd, saved().size());
    EXPECT_EQ(again.record->goodsAll.find(104)->imageName, "Sprites/gamegoods/item_simitD");
}

// A start saves only if loading changed the record, while an explicit Save() writes each time. The
// listener records each path the files module reports as written, and the cases compare those
// counts.
TEST_F(GameProgressTest, AStartRewritesTheSaveOnlyWhenItsRecordChanges) {
    std::vector<std::string> writes;
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    simit::files::setChangeListener([&](const std::string& path) { writes.push_back(path); });
    GameProgressData lastScore = golden::record("scores");
    lastScore.scoreLast = 17;  // a start resets it: the record changes
    struct Start {
        const char* what;
        std::vector<std::uint8_t> onDisk;  // empty: no save file
        std::size_t writesAtStart;
    };
    const Start starts[] = {
        {"a record as this launch writes it", golden::bytes("fresh.dat"), 0},
        {"a record whose last score a start resets", progress_codec::encode(lastScore), 1},
        {"no save file", {}, 1},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        writes.clear();
        // Every case starts from an empty place, otherwise the "no save file" case would load what
        // the one before it left.
        fs::remove_all(tmp.file("data"));
        if (!start.onDisk.empty()) put(start.onDisk);
        GameProgress& p = create();
        EXPECT_EQ(writes.size(), start.writesAtStart);
        // Whether or not the start wrote, the file and the record in memory must agree afterwards.
        EXPECT_EQ(saved(), progress_codec::encode(p.data));
        // Past the start every save writes, changed or not (a run that scored nothing is saved too).
        p.Save();
        EXPECT_EQ(writes.size(), start.writesAtStart + 1);
        EXPECT_FALSE(p.saveFailed());
        // Ends this case's store before the next pass creates another; p must not be used after
        // this.
        p.gameObject().scene().destroy(p.gameObject());
    }
    // Removes the listener while the vector it writes to is still alive.
    simit::files::setChangeListener(nullptr);
}

TEST_F(GameProgressTest, InstanceMakesAStoreThatHasLoadedFromTheCurrentFolder) {
    // Made on request, the store has no launch's folder: its file is the current folder's.
    put(golden::bytes("scores.dat"));
    const fs::path before = fs::current_path();
    fs::current_path(tmp.file("data"));
    GameProgress& p = GameProgress::Instance();
    // The working directory belongs to the whole process, so it is put back as soon as the store
    // has loaded. The checks below then rely on what was read during the Instance() call.
    fs::current_path(before);
    EXPECT_EQ(p.gameObject().name(), "GameProgress (Singleton)");
    EXPECT_EQ(p.data.scoreTotal, 12345);
    // A second request returns the same object and does not make another store.
    EXPECT_EQ(&GameProgress::Instance(), &p);
}

}  // namespace

// What the progress store does with a save path that holds something other
// than a good save: a folder, a FIFO, a file it may not read, an I/O error, a
// file far over any save's size, a save cut short around the end of its root
// record, a symbolic link, and the temporary files of interrupted saves. Each
// case on a real data folder; the outcome is what the player keeps (scores and
// purchases), what becomes of the file, and the line that says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"
#include "support/golden.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using simit::LogLevel;

// What becomes of whatever stood at the save path.
enum class After {
    Replaced,     // a good save of the record in use stands there
    MovedAside,   // it was moved to GameProgress.dat.damaged-*, and a good save stands there
    LeftAlone,    // it is exactly as it was, and nothing was written over it
};

struct Case {
    std::string name;
    // Puts something at `save` (inside the data folder, which exists).
    std::function<void(const std::string& save)> put;
    std::int32_t best = 0, total = 0;
    std::set<std::int32_t> bought;  // goods owned afterwards besides 101 and 201
    After after = After::Replaced;
    std::string logged;  // a fragment of the error or warning line; empty: no error
    bool needsNonRoot = false;
};

void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Where the root record of purchases.dat ends: just past its version string "1.1".
std::size_t rootEnd(const std::vector<std::uint8_t>& b) {
    const std::uint8_t version[] = {3, '1', '.', '1'};
    const auto it = std::search(b.begin(), b.end(), std::begin(version), std::end(version));
    return static_cast<std::size_t>(it - b.begin()) + 4;
}

std::function<void(const std::string&)> cutAt(std::function<std::size_t(const std::vector<std::uint8_t>&)> where) {
    return [where](const std::string& save) {
        auto b = golden::bytes("purchases.dat");
        b.resize(where(b));
        write(save, b);
    };
}

// The purchases record with a change no play makes (a flipped byte, say), written whole.
std::function<void(const std::string&)> implausible(std::function<void(GameProgressData&)> change) {
    return [change](const std::string& save) {
        GameProgressData d = golden::record("purchases");
        change(d);
        write(save, progress_codec::encode(d));
    };
}

std::vector<Case> cases() {
    // purchases.dat: scores 12 / 58 / 260, bagel 102 and plate 203 bought and in use.
    const std::set<std::int32_t> purchases = {102, 203};
    return {
        {"a good save", [](const std::string& s) { write(s, golden::bytes("purchases.dat")); }, 58, 260, purchases,
         After::Replaced, ""},
        {"a folder", [](const std::string& s) { fs::create_directory(s); }, 0, 0, {}, After::MovedAside,
         "not a regular file but a folder"},
        {"a FIFO", [](const std::string& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0644), 0); }, 0, 0, {},
         After::MovedAside, "not a regular file but a FIFO"},
        {"a whole save followed by more than a save's cap of other bytes",
         [](const std::string& s) {
             auto b = golden::bytes("purchases.dat");
             b.resize(simit::files::caps::kSave + 4096, 0x5A);  // read within the cap; the record is whole
             write(s, b);
         },
         58, 260, purchases, After::MovedAside, "over the cap"},
        {"a file over the size cap that holds no record",
         [](const std::string& s) { write(s, std::vector<std::uint8_t>(simit::files::caps::kSave + 1, 0x5A)); }, 0, 0,
         {}, After::MovedAside, "over the cap"},
        {"a save without read permission",
         [](const std::string& s) {
             write(s, golden::bytes("purchases.dat"));
             ::chmod(s.c_str(), 0);
         },
         0, 0, {}, After::LeftAlone, "Permission denied", /*needsNonRoot=*/true},
        {"a save whose bytes give an I/O error",
         // Reading a process's own memory at address 0 fails with EIO.
         [](const std::string& s) { fs::create_symlink("/proc/self/mem", s); }, 0, 0, {}, After::LeftAlone,
         "Input/output error"},
        {"cut before the last score", cutAt([](const auto& b) { return rootEnd(b) - 10; }), 0, 0, {},
         After::MovedAside, "truncated"},
        {"cut inside the version", cutAt([](const auto& b) { return rootEnd(b) - 1; }), 58, 260, {},
         After::MovedAside, "truncated"},
        {"cut right after the root record", cutAt([](const auto& b) { return rootEnd(b); }), 58, 260, {},
         After::MovedAside, "truncated"},
        {"cut just past the root record", cutAt([](const auto& b) { return rootEnd(b) + 3; }), 58, 260, {},
         After::MovedAside, "truncated"},
        {"cut before its end record", cutAt([](const auto& b) { return b.size() - 1; }), 58, 260, purchases,
         After::MovedAside, "truncated"},
        {"a total made negative", implausible([](GameProgressData& d) { d.scoreTotal = -2063581227; }), 58, 0,
         purchases, After::MovedAside, "scoreTotal is negative (-2063581227)"},
        {"a negative best", implausible([](GameProgressData& d) { d.scoreBest = -58; }), 0, 260, purchases,
         After::MovedAside, "scoreBest is negative"},
        {"a best above every point the player can have held",
         implausible([](GameProgressData& d) { d.scoreBest = 16777274; }), 0, 260, purchases, After::MovedAside,
         "is above every point the player can have held"},
        {"a best that the total and the shop's prices still cover",
         implausible([](GameProgressData& d) { d.scoreBest = 260 + 30000; }), 260 + 30000, 260, purchases,
         After::Replaced, ""},
        {"a good with a negative price", implausible([](GameProgressData& d) { d.goodsAll.find(104)->price = -5000; }),
         58, 260, purchases, After::MovedAside, "good 104 has a negative price"},
        {"a link to a save elsewhere",
         [](const std::string& s) {
             const std::string elsewhere = fs::path(s).parent_path().parent_path() / "elsewhere.dat";
             write(elsewhere, golden::bytes("purchases.dat"));
             fs::create_symlink(elsewhere, s);
         },
         58, 260, purchases, After::Replaced, ""},
    };
}

class SaveFileRules : public ::testing::Test {
protected:
    // The game's data folder, handed to the store as the game's assembly hands it.
    std::string dataFolder() const { return tmp.file("data"); }
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.file("data")))
            if (e.path().filename().string().rfind("GameProgress.dat.damaged-", 0) == 0) names.push_back(e.path());
        return names;
    }
    simit::test::TempFolder tmp;
};

TEST_F(SaveFileRules, EachKindOfPathGivesTheRecordAndTheFileItShould) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads every file whatever its mode
        fs::remove_all(tmp.file("data"));
        fs::remove(tmp.file("elsewhere.dat"));
        fs::create_directories(tmp.file("data"));
        const std::string save = tmp.file("data/GameProgress.dat");
        c.put(save);
        std::error_code ec;
        const auto typeBefore = fs::symlink_status(save, ec).type();

        simit::LogCapture log;
        simit::Engine engine;
        GameProgress& p = simit::scene().createObject("progress").addComponent<GameProgress>(dataFolder());

        EXPECT_EQ(p.data.scoreLast, 0);
        EXPECT_EQ(p.data.scoreBest, c.best);
        EXPECT_EQ(p.data.scoreTotal, c.total);
        std::set<std::int32_t> bought;
        for (const auto& [id, g] : p.data.goodsAll)
            if (g->isBought && id != 101 && id != 201) bought.insert(id);
        EXPECT_EQ(bought, c.bought);
        // The selection is always one of the goods owned.
        ASSERT_TRUE(p.data.selectedSimit && p.data.selectedPlate);
        EXPECT_TRUE(p.data.selectedSimit->isBought && p.data.selectedSimit->isSelected);
        EXPECT_TRUE(p.data.selectedPlate->isBought && p.data.selectedPlate->isSelected);
        if (!c.bought.empty()) {
            EXPECT_EQ(p.data.selectedSimit->id, 102);
        }

        if (c.logged.empty()) {
            EXPECT_EQ(log.count(LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(log.hasContaining(LogLevel::Error, c.logged));
            EXPECT_TRUE(log.hasContaining(LogLevel::Error, save));
        }

        const auto aside = damagedCopies();
        switch (c.after) {
            case After::LeftAlone:
                EXPECT_TRUE(aside.empty());
                EXPECT_EQ(fs::symlink_status(save, ec).type(), typeBefore);
                p.data.scoreTotal = 999;
                p.Save();  // still not written during this launch
                if (typeBefore == fs::file_type::regular) {
                    ::chmod(save.c_str(), 0644);
                    EXPECT_EQ(simit::files::readFile(save), golden::bytes("purchases.dat"));
                }
                break;
            case After::MovedAside:
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(fs::symlink_status(aside[0], ec).type(), typeBefore) << "moved as it was";
                [[fallthrough]];
            case After::Replaced: {
                if (c.after == After::Replaced) {
                    EXPECT_TRUE(aside.empty());
                }
                EXPECT_EQ(fs::symlink_status(save, ec).type(), typeBefore == fs::file_type::symlink
                                                                   ? fs::file_type::symlink
                                                                   : fs::file_type::regular);
                const auto reread = progress_codec::decode(simit::files::readFile(save).value_or(std::vector<std::uint8_t>{}));
                ASSERT_EQ(reread.status, progress_codec::Status::Ok) << reread.error;
                EXPECT_EQ(reread.scores, (progress_codec::Scores{0, c.best, c.total}));
                break;
            }
        }
    }
}

TEST_F(SaveFileRules, ALinkToNothingIsNotReplacedByAFile) {
    fs::create_directories(tmp.file("data"));
    const std::string save = tmp.file("data/GameProgress.dat");
    fs::create_symlink(tmp.file("gone/GameProgress.dat"), save);
    simit::LogCapture log;
    simit::Engine engine;
    simit::scene().createObject("progress").addComponent<GameProgress>(dataFolder());
    EXPECT_TRUE(fs::is_symlink(save));
    EXPECT_TRUE(log.hasContaining(LogLevel::Error, "points at nothing usable"));
}

TEST_F(SaveFileRules, OnlyOurOwnStaleTemporaryFilesAreRemovedAtStart) {
    fs::create_directories(tmp.file("data"));
    const std::vector<std::string> ours = {".GameProgress.dat.tmp-Ab3xZ9", ".GameProgress.dat.tmp-000000"};
    const std::vector<std::string> others = {".GameProgress.dat.tmp-Ab3xZ",   ".GameProgress.dat.tmp-Ab3xZ9x",
                                             "GameProgress.dat.tmp-Ab3xZ9",   ".GameProgress.dat.tmp-Ab3.Z9",
                                             ".OtherGame.dat.tmp-Ab3xZ9",     "notes.txt"};
    for (const auto& n : ours) write(tmp.file("data/" + n), {1, 2, 3});
    for (const auto& n : others) write(tmp.file("data/" + n), {1, 2, 3});
    fs::create_directory(tmp.file("data/.GameProgress.dat.tmp-folder"));  // a folder of that pattern stays too
    simit::Engine engine;
    simit::scene().createObject("progress").addComponent<GameProgress>(dataFolder());
    for (const auto& n : ours) EXPECT_FALSE(fs::exists(tmp.file("data/" + n))) << n;
    for (const auto& n : others) EXPECT_TRUE(fs::exists(tmp.file("data/" + n))) << n;
    EXPECT_TRUE(fs::is_directory(tmp.file("data/.GameProgress.dat.tmp-folder")));
}

TEST_F(SaveFileRules, TheStartSweepLooksWhereALinkedSaveIsWritten) {
    // The save is a link to a file elsewhere: its writes, and what a kill leaves of them, land there.
    fs::create_directories(tmp.file("data"));
    fs::create_directories(tmp.file("elsewhere"));
    write(tmp.file("elsewhere/real.dat"), progress_codec::encode(GameProgressData()));
    fs::create_symlink(tmp.file("elsewhere/real.dat"), tmp.file("data/GameProgress.dat"));
    write(tmp.file("elsewhere/.real.dat.tmp-Ab3xZ9"), {1, 2, 3});
    write(tmp.file("elsewhere/.GameProgress.dat.tmp-Ab3xZ9"), {1, 2, 3});  // not a temporary of what is written there
    write(tmp.file("data/.GameProgress.dat.tmp-Cd4yW0"), {1, 2, 3});
    simit::Engine engine;
    simit::scene().createObject("progress").addComponent<GameProgress>(dataFolder());
    EXPECT_FALSE(fs::exists(tmp.file("elsewhere/.real.dat.tmp-Ab3xZ9")));
    EXPECT_FALSE(fs::exists(tmp.file("data/.GameProgress.dat.tmp-Cd4yW0")));
    EXPECT_TRUE(fs::exists(tmp.file("elsewhere/.GameProgress.dat.tmp-Ab3xZ9")));
    EXPECT_TRUE(fs::is_symlink(tmp.file("data/GameProgress.dat")));
}

}  // namespace

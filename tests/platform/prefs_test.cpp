/*
 * Checks a store of named int, float and string values: what it answers in memory, what save()
 * writes to prefs.txt, and what a second store on the same folder reads back. The fixture supplies
 * a temporary folder, and a fresh Prefs on it stands for the next run of the game, so a value it
 * returns has to have come through the file. Later tests feed in damaged and empty files, then go
 * through the engine-wide prefs() store.
 */
#include "platform/prefs.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace simit {
namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator gives entries in no set order.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps the bytes as given on every platform. The temporary stream closes at the end
// of the statement, so the text is on disk before a store opens it.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PrefsTest : public testing::Test {
protected:
    test::TempFolder dir;
};

TEST_F(PrefsTest, ValuesSurviveIntoAnotherStoreAfterSave) {
    // Tab, newline and backslash are the characters the file format itself uses, so an unescaped
    // key would split its own line.
    const std::string oddKey = std::string("tab\there\nnew\\line\r\x01\x7F\xC3\xA7 ", 19);
    {
        Prefs p(dir.path());
        p.setInt("soundOn", 0);
        p.setInt("min", std::numeric_limits<int>::min());
        p.setFloat("volume", 0.1f);
        // Below the smallest normal float (about 1.18e-38), so this also covers a subnormal value.
        p.setFloat("tiny", 1e-38f);
        // The literal is split because a hex escape takes in every hex digit after it, and the "a"
        // of "ay" is one.
        p.setString("name", "\xC3\x87" "ay\tbardağı\n\\x41");
        p.setString("", "empty key");
        p.setString(oddKey, "");
        EXPECT_TRUE(p.save());
    }
    Prefs q(dir.path());
    EXPECT_EQ(q.getInt("soundOn", 1), 0);
    EXPECT_EQ(q.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(q.getFloat("volume"), 0.1f);
    EXPECT_EQ(q.getFloat("tiny"), 1e-38f);
    EXPECT_EQ(q.getString("name"), "\xC3\x87" "ay\tbardağı\n\\x41");
    EXPECT_EQ(q.getString(""), "empty key");
    EXPECT_TRUE(q.hasKey(oddKey));
    EXPECT_EQ(q.getString(oddKey, "fallback"), "");
}

TEST_F(PrefsTest, FileHoldsOneEscapedLinePerKey) {
    Prefs p(dir.path());
    p.setInt("soundOn", 1);
    p.setString("a\tb", "x\ny");
    p.setFloat("f", 0.5f);
    ASSERT_TRUE(p.save());
    // Lines come out sorted by key, not in the order set: soundOn was set first and is written
    // last.
    EXPECT_EQ(files::readText(p.path()).value_or(""), "a\\tb\tstring\tx\\ny\nf\tfloat\t0.5\nsoundOn\tint\t1\n");
}

TEST_F(PrefsTest, DefaultsForMissingKeysAndOtherTypes) {
    Prefs p(dir.path());
    EXPECT_FALSE(p.hasKey("soundOn"));
    EXPECT_EQ(p.getInt("soundOn", 1), 1);
    EXPECT_EQ(p.getString("s", "d"), "d");
    p.setFloat("x", 2.5f);
    // A float is not converted for getInt: 2.5 gives the caller's default 7, not 2.
    EXPECT_EQ(p.getInt("x", 7), 7);
    EXPECT_EQ(p.getString("x", "d"), "d");
    p.setInt("x", 3);  // a set replaces the type too
    EXPECT_EQ(p.getInt("x"), 3);
    EXPECT_EQ(p.getFloat("x", -1.0f), -1.0f);
}

TEST_F(PrefsTest, NothingReachesTheDiskWithoutSave) {
    {
        Prefs p(dir.path());
        p.setInt("soundOn", 0);
    }
    EXPECT_FALSE(files::exists(dir.file("prefs.txt")));
    EXPECT_FALSE(Prefs(dir.path()).hasKey("soundOn"));
}

TEST_F(PrefsTest, SaveLeavesOnlyTheFileBehindAndMakesTheFolder) {
    const std::string folder = dir.file("config/simit");
    Prefs p(folder);
    p.setInt("soundOn", 0);
    ASSERT_TRUE(p.save());
    p.setInt("soundOn", 1);
    ASSERT_TRUE(p.save());
    // Two saves, the second over an existing file, must leave no helper file beside prefs.txt.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"prefs.txt"});
    EXPECT_EQ(Prefs(folder).getInt("soundOn", 5), 1);
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndCountsAsEmpty) {
    // One bad line condemns the whole file: in the duplicate and empty-line cases the first line
    // is valid, yet soundOn must be missing. The zero bytes need an explicit length, or the string
    // would end at the first one.
    const std::string cases[] = {
        "soundOn\tint\t1",                    // last line cut short
        "soundOn\tint\n",                     // two fields
        "soundOn\tint\t1\textra\n",           // four fields
        "soundOn\tint\tone\n",
        "soundOn\tint\t99999999999\n",
        "soundOn\tint\t\n",
        "volume\tfloat\t0.5x\n",
        "soundOn\tbool\t1\n",
        "bad\\qkey\tint\t1\n",
        "key\tstring\tbad\\\n",
        "key\tstring\t\\x4\n",
        "soundOn\tint\t1\nsoundOn\tint\t0\n",  // a key twice
        "soundOn\tint\t1\n\n",                // an empty line
        std::string("\0\0\0\0", 4),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        // A folder per case, since the files moved aside by earlier cases would break the count of
        // one below.
        test::TempFolder folder;
        writeFile(folder.file("prefs.txt"), text);
        LogCapture log;
        Prefs p(folder.path());
        EXPECT_FALSE(p.hasKey("soundOn"));
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "is damaged"));
        const auto names = namesIn(folder.path());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("prefs.txt.damaged-")) << names[0];
        EXPECT_EQ(files::readText(folder.file(names[0])).value_or(""), text);  // kept as it was
    }
}

TEST_F(PrefsTest, AnEmptyFileIsAnEmptyStore) {
    // Zero bytes means zero lines, which is valid, unlike the blank line among the damaged cases;
    // the file stays where it is.
    writeFile(dir.file("prefs.txt"), "");
    LogCapture log;
    Prefs p(dir.path());
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_TRUE(files::exists(dir.file("prefs.txt")));
}

TEST_F(PrefsTest, TheGamesStore) {
    Engine engine;  // the store is the game's
    setPrefs(std::make_unique<Prefs>(dir.path()));
    prefs().setInt("soundOn", 0);
    EXPECT_TRUE(prefs().save());
    EXPECT_EQ(Prefs(dir.path()).getInt("soundOn", 1), 0);

    setPrefs(nullptr);  // back to a store that lives in memory only
    LogCapture log;
    prefs().setInt("k", 1);
    EXPECT_EQ(prefs().getInt("k"), 1);
    EXPECT_FALSE(prefs().save());
    EXPECT_FALSE(prefs().save());
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);  // said once
}

}  // namespace
}  // namespace simit

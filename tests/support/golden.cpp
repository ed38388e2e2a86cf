/*
 * Reads the golden save files and builds in memory the records they stand for, so that a test can
 * compare the two. Each record starts from a default one and changes only what its case needs.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include "platform/files.h"

namespace golden {

std::string path(const std::string& name) { return std::string(SIMIT_FIXTURES_DIR) + "/save/" + name; }

std::vector<std::uint8_t> bytes(const std::string& name) {
    auto b = simit::files::readFile(path(name));
    // A missing file fails the test but doesn't stop it: the caller gets an empty result.
    EXPECT_TRUE(b) << "cannot read " << path(name);
    return b ? *b : std::vector<std::uint8_t>{};
}

std::string text(const std::string& name) {
    auto t = simit::files::readText(path(name));
    EXPECT_TRUE(t) << "cannot read " << path(name);
    return t ? *t : std::string{};
}

namespace {
// The id must be in the record's goods, since the found entry is used unchecked.
void own(GameProgressData& d, int id, bool selected) {
    GoodPtr g = d.goodsAll.find(id);
    g->isBought = g->isAvailable = true;
    g->isSelected = selected;
}
}  // namespace

GameProgressData record(const std::string& caseName) {
    GameProgressData d;
    if (caseName == "scores") {
        d.scoreLast = 7;
        d.scoreBest = 42;
        d.scoreTotal = 12345;
    } else if (caseName == "purchases") {
        own(d, 102, true);
        own(d, 203, true);
        // Selection is held twice, as a flag on each good and as a pointer in the record, so both
        // change together.
        d.goodsAll.find(101)->isSelected = false;
        d.goodsAll.find(201)->isSelected = false;
        d.selectedSimit = d.goodsAll.find(102);
        d.selectedPlate = d.goodsAll.find(203);
        d.scoreLast = 12;
        d.scoreBest = 58;
        d.scoreTotal = 260;
    } else if (caseName == "old-version") {
        d.currentVersion = "1.0";
        own(d, 103, false);
        own(d, 202, false);
        own(d, 204, true);
        d.goodsAll.find(201)->isSelected = false;
        d.selectedPlate = d.goodsAll.find(204);
        d.scoreLast = 3;
        d.scoreBest = 19;
        d.scoreTotal = 777;
    }
    // "fresh", like any unknown name, gets the default record.
    return d;
}

}  // namespace golden

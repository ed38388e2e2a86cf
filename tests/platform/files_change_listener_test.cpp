// The change listener hears every completed write and move-aside, and nothing that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace simit {
namespace {

class FilesChangeListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::setChangeListener([this](const std::string& path) { heard.push_back(path); });
    }
    // The listener is shared by the whole program and captures this fixture, so it has to be
    // removed before the fixture goes; a later write would otherwise call into a destroyed object.
    void TearDown() override { files::setChangeListener(nullptr); }
    std::vector<std::string> heard;
    test::TempFolder dir;
};

TEST_F(FilesChangeListenerTest, HearsCompletedWritesAndMovesOnly) {
    const std::string save = dir.file("GameProgress.dat");
    ASSERT_TRUE(files::writeAtomic(save, std::string_view("one")));
    ASSERT_EQ(heard, std::vector<std::string>{save});

    EXPECT_FALSE(files::writeAtomic(dir.file("no-such-folder/x.dat"), std::string_view("two")));
    EXPECT_EQ(heard.size(), 1u);

    const auto aside = files::moveAside(save);
    ASSERT_TRUE(aside.ok());
    ASSERT_EQ(heard.size(), 2u);
    // A move is reported by the file's new path, the one moveAside returns, not by the path it
    // left.
    EXPECT_EQ(heard[1], *aside);

    // A failed move, like the failed write above, must leave the list as it was.
    EXPECT_FALSE(files::moveAside(save).ok());  // nothing left to move
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace simit

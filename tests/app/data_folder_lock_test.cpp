// One launch at a time on a data folder: the lock file's flock between two
// holders (in this process and in another), and the real program refusing to
// start on a folder another launch holds, writing nothing there. A lock that
// cannot be taken for another reason lets the game play but write nothing
// there, and says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/data_folder.h"
#include "platform/files.h"
#include "platform/posix/lock_file.h"
#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using simit::ErrorCode;

// Bare names rather than paths, sorted because directory_iterator gives them in no fixed order, so
// a test can compare the whole list with ==. Subfolders are not entered: each counts as one name.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolderLock, ASecondHolderIsToldAndTheFolderIsFreeOnceTheFirstLetsGo) {
    simit::test::TempFolder tmp;
    auto locker = simit::makeLockFileLocker();
    // The result must stay in scope, because the lock lasts as long as the object inside it.
    auto first = locker->lock(tmp.path());
    ASSERT_TRUE(first) << first.message();
    // A second lock from the same process still conflicts: flock belongs to the opened file, not
    // to the process, so two separate opens shut each other out.
    auto second = locker->lock(tmp.path());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.code(), ErrorCode::HeldByAnother);
    EXPECT_NE(second.message().find(tmp.path()), std::string::npos) << second.message();
    // Resets the lock held inside the result, not the result itself; that alone must free the
    // folder for the next call.
    first->reset();
    EXPECT_TRUE(locker->lock(tmp.path()));
}

TEST(DataFolderLock, AnotherProcessHoldingTheFolderIsSeenAndItsEndFreesIt) {
    simit::test::TempFolder tmp;
    // Two pipes fix the order of events: ready carries the child's 'y' or 'n' once it has tried
    // the lock, release tells it that the parent has finished looking.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // Forked before the parent opens any lock: a descriptor inherited across fork shares its
    // flock, and the two processes would not be separate holders.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);  // never outlives a parent that stopped early
        // Kept in a named local, since a temporary would let go at the end of the statement,
        // before the parent has looked.
        auto held = simit::makeLockFileLocker()->lock(tmp.path());
        const char ok = held ? 'y' : 'n';
        [[maybe_unused]] auto w = ::write(ready[1], &ok, 1);
        char c;
        // Blocks until the parent writes its byte. The child has its own copy of the write end, so
        // a parent that dies causes no end of file here and only the alarm ends the wait.
        [[maybe_unused]] auto r = ::read(release[0], &c, 1);
        ::_exit(0);  // ends holding it: the system drops the lock
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const auto taken = simit::makeLockFileLocker()->lock(tmp.path());
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.code(), ErrorCode::HeldByAnother);
    [[maybe_unused]] auto w = ::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tried only after waitpid, when the child has surely ended and the system has closed its
    // files.
    EXPECT_TRUE(simit::makeLockFileLocker()->lock(tmp.path()));
}

TEST(DataFolderLock, AHolderThatFindsTheFolderTakenLogsItAndRefuses) {
    simit::test::TempFolder tmp;
    auto locker = simit::makeLockFileLocker();
    std::unique_ptr<simit::FolderLock> first, second;
    ASSERT_TRUE(simit::app::holdDataFolder(*locker, tmp.file("data"), first));
    EXPECT_TRUE(first);
    simit::LogCapture log;
    // Refusal is the false return, and the out parameter stays null. The capture starts after the
    // first hold, so the logged line comes from this call.
    EXPECT_FALSE(simit::app::holdDataFolder(*locker, tmp.file("data"), second));
    EXPECT_FALSE(second);
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Error, "another launch of the game is using the data folder"));
}

TEST(DataFolderLock, ALockThatCannotBeTakenRefusesEveryWriteUnderTheFolderWhileHeld) {
    simit::test::TempFolder tmp;
    const std::string data = tmp.file("data");
    // Makes the lock fail for a reason other than a second holder, the case in which
    // holdDataFolder still returns true.
    fs::create_directories(data + "/" + simit::kLockFileName);  // a folder where the lock file belongs
    auto locker = simit::makeLockFileLocker();
    std::unique_ptr<simit::FolderLock> held;
    simit::LogCapture log;
    ASSERT_TRUE(simit::app::holdDataFolder(*locker, data, held)) << "the launch plays";
    // Not null although no lock was taken: this object keeps the writes refused for as long as it
    // lives.
    ASSERT_TRUE(held);
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Error, "cannot be locked for this launch"));

    const auto refused = simit::files::writeAtomic(data + "/GameProgress.dat", std::string_view("x"));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.message().find("its lock could not be taken"), std::string::npos) << refused.message();
    EXPECT_FALSE(simit::files::writeAtomic(data + "/pexagames/images/a_en.png", std::string_view("x")));
    EXPECT_FALSE(simit::files::createDirectories(data + "/pexagames"));
    // Moving is refused too, even for the very folder that blocks the lock.
    EXPECT_FALSE(simit::files::moveAside(data + "/" + simit::kLockFileName));
    EXPECT_TRUE(simit::files::writeAtomic(tmp.file("data-other.txt"), std::string_view("x")))
        << "a name that only begins like the folder is not under it";
    // Only the folder made by the test remains, so the refused calls left neither a file nor a
    // pexagames folder behind.
    EXPECT_EQ(entries(data), (std::vector<std::string>{simit::kLockFileName}));

    held.reset();  // the launch ends
    // Works with the blocking folder still in place: the refusal ended with the held object, not
    // with a change on disk.
    EXPECT_TRUE(simit::files::writeAtomic(data + "/GameProgress.dat", std::string_view("x")));
}

#ifdef SIMIT_EXECUTABLE
// How one run of the real program ended: its exit code, or -1 if it did not exit normally, and all
// it wrote to stderr.
struct Launch {
    int status = -1;
    std::string err;
};

// Runs the program through the shell and waits for it to end. The stderr file lies beside the data
// folder, not in it, so it never shows up in entries(data).
Launch launch(const simit::test::TempFolder& tmp, const std::string& data) {
    const std::string err = tmp.file("stderr.txt");
    const std::string command = std::string("'") + SIMIT_EXECUTABLE + "' --headless --frames 3 --data-dir '" + data +
                                "' --set catalogue.base_url=http://127.0.0.1:9 2>'" + err + "' >/dev/null";
    const int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only when WIFEXITED holds; -1 matches neither of the codes the
    // tests expect, 0 and 1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, simit::files::readText(err).value_or("")};
}

TEST(DataFolderLock, TheGameRefusesAFolderAnotherLaunchHoldsAndWritesNothingThere) {
    simit::test::TempFolder tmp;
    const std::string data = tmp.file("data");
    fs::create_directories(data);
    auto held = simit::makeLockFileLocker()->lock(data);  // the first launch, still running
    ASSERT_TRUE(held) << held.message();

    const Launch second = launch(tmp, data);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another launch of the game is using the data folder"), std::string::npos) << second.err;
    // The lock file is there because the holder in this test made it; the refused launch may add
    // nothing to it.
    EXPECT_EQ(entries(data), (std::vector<std::string>{simit::kLockFileName})) << "nothing written";

    // The same command on the same folder now ends with 0 and saves, so the held lock was what
    // stopped the launch before.
    held->reset();  // the first launch ends
    const Launch alone = launch(tmp, data);
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(fs::exists(data + "/GameProgress.dat"));
}

TEST(DataFolderLock, TheGameWithALockItCannotTakePlaysWritesNothingAndSaysSo) {
    simit::test::TempFolder tmp;
    const std::string data = tmp.file("data");
    fs::create_directories(data + "/" + simit::kLockFileName);
    const std::string err = tmp.file("stderr.txt");
    // Two whole bot runs give the game progress it would normally save, so an empty folder
    // afterwards shows that the writes were refused, not that there was nothing to write.
    const std::string command = std::string("'") + SIMIT_EXECUTABLE + "' --headless --bot --runs 2 --seed 7" +
                                " --data-dir '" + data + "' --set catalogue.base_url=http://127.0.0.1:9 2>'" + err +
                                "' >/dev/null";
    const int raw = std::system(command.c_str());
    const std::string log = simit::files::readText(err).value_or("");
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log.substr(0, 2000);
    EXPECT_NE(log.find("cannot be locked for this launch"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("Notice: Progress cannot be saved here: it will not be kept"), std::string::npos)
        << log.substr(0, 2000);
    EXPECT_EQ(entries(data), (std::vector<std::string>{simit::kLockFileName})) << "nothing written";
}
#endif

}  // namespace

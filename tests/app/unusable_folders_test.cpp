// The real program on data folders it cannot use: a parent it may not search,
// a loop of symbolic links, a name over the system's limit, each given by
// --data-dir, XDG_DATA_HOME and HOME; a catalogue folder it may not read; and
// no HOME at all. Every launch plays its runs, says progress cannot be kept
// (or where it is kept) where that is so, and exits 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/launch_game.h"
#include "platform/files.h"
#include "support/temp_folder.h"

#ifdef SIMIT_EXECUTABLE
namespace {

namespace fs = std::filesystem;
using simit::test::LaunchOptions;
using simit::test::LaunchResult;

// Goes in front of each launch's own arguments. Two runs from a fixed seed make the program end by
// itself and print "runs 2 best", and the catalogue address is on the machine itself, so no launch
// depends on an outside server.
const std::vector<std::string> kBot = {"--headless", "--bot", "--runs", "2", "--seed", "7",
                                       "--set", "catalogue.base_url=http://127.0.0.1:9"};
// The menu's notice, as the log repeats it.
const std::string kNotKept = "Notice: Progress cannot be saved here: it will not be kept";

// Builds one folder with a closed directory, a link loop and a usable home; each test then points
// the program at one of them through its options.
class UnusableFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is launched
        // without a temporary folder.
        ASSERT_FALSE(tmp.path().empty());
        ::chmod(tmp.path().c_str(), 0755);  // an ordinary user's launch reaches what the test makes here
        // The inner folder has to be made before the mode of its parent drops to 0, since
        // afterwards an ordinary user could no longer create anything in there.
        fs::create_directories(tmp.file("closed/inner"));
        ::chmod(tmp.file("closed").c_str(), 0);
        // The link's target is its own name, read relative to the folder it lies in, so following
        // it leads back to itself until the system gives up.
        fs::create_symlink("loop", tmp.file("loop"));
        fs::create_directories(tmp.file("home"));
    }
    // Runs before the fixture's members are destroyed, so the folder can be entered again when the
    // temporary tree is removed.
    void TearDown() override { ::chmod(tmp.file("closed").c_str(), 0755); }

    // Takes the options by value: the common arguments are put into the copy, and the caller's
    // list stays as it was.
    LaunchResult launch(LaunchOptions o) {
        o.args.insert(o.args.begin(), kBot.begin(), kBot.end());
        return simit::test::launchGame(SIMIT_EXECUTABLE, tmp, o);
    }

    simit::test::TempFolder tmp;
};

TEST_F(UnusableFolders, EachUnusablePathFromEachSourcePlaysOnAndSaysProgressIsNotKept) {
    struct Kind {
        const char* what;
        std::string path;
        // Root is not held back by permission bits, so such a case means something only when the
        // program runs as another user.
        bool needsOrdinaryUser = false;
    };
    // The 300 letters form one path component, above the 255 bytes that common file systems allow
    // for a name.
    const Kind kinds[] = {
        {"a parent without search permission", tmp.file("closed/inner/data"), true},
        {"a loop of symbolic links", tmp.file("loop/data")},
        {"a name over the system's limit", tmp.file(std::string(300, 'n') + "/data")},
    };
    enum class Source { DataDir, XdgDataHome, Home };
    for (const Kind& kind : kinds) {
        if (kind.needsOrdinaryUser && !simit::test::canRunAsOrdinaryUser()) {
            // Counts as a failure and not as a skip, yet the loop goes on, so the link loop and
            // the long name are still tried.
            ADD_FAILURE() << "running as root without setpriv: " << kind.what << " cannot be tried";
            continue;
        }
        for (const Source source : {Source::DataDir, Source::XdgDataHome, Source::Home}) {
            LaunchOptions o;
            o.asOrdinaryUser = kind.needsOrdinaryUser;
            // Values inherited from the tester's session are removed; an XDG_DATA_HOME left over
            // could otherwise decide the folder in the HOME case.
            o.unset = {"XDG_DATA_HOME", "XDG_CONFIG_HOME"};
            o.set = {"HOME=" + tmp.file("home")};
            const char* from = "--data-dir";
            switch (source) {
                case Source::DataDir: o.args = {"--data-dir", kind.path}; break;
                case Source::XdgDataHome:
                    from = "XDG_DATA_HOME";
                    // HOME still names a usable folder here, so the expected notice also shows
                    // that progress does not move there unannounced.
                    o.set.push_back("XDG_DATA_HOME=" + kind.path);
                    break;
                case Source::Home:
                    from = "HOME";
                    // Replaces the list instead of adding to it, so that HOME is given once, with
                    // the unusable path.
                    o.set = {"HOME=" + kind.path};
                    break;
            }
            SCOPED_TRACE(std::string(kind.what) + " given by " + from);
            const LaunchResult r = launch(o);
            EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
            EXPECT_NE(r.out.find("runs 2 best"), std::string::npos) << r.out;
            // The GNU C++ runtime prints these words when an exception leaves the program
            // uncaught.
            EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err.substr(0, 2000);
            EXPECT_NE(r.err.find(kNotKept), std::string::npos) << r.err.substr(0, 2000);
        }
    }
}

TEST_F(UnusableFolders, ACatalogueFolderThatCannotBeReadLeavesTheSaveAlone) {
    if (!simit::test::canRunAsOrdinaryUser()) GTEST_SKIP() << "running as root without setpriv";
    const std::string data = tmp.file("data");
    // The data folder is opened to all users because the launch runs as a different user and must
    // write its save there; only the catalogue folder inside is closed.
    fs::create_directories(data + "/pexagames");
    ::chmod(data.c_str(), 0777);
    ::chmod((data + "/pexagames").c_str(), 0);
    LaunchOptions o;
    o.asOrdinaryUser = true;
    o.args = {"--data-dir", data};
    const LaunchResult r = launch(o);
    ::chmod((data + "/pexagames").c_str(), 0755);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    EXPECT_NE(r.out.find("runs 2 best"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("The catalogue cache " + data + "/pexagames/games.json cannot be read"), std::string::npos)
        << r.err.substr(0, 2000);
    // The notice belongs to a save that cannot be written. A catalogue cache that cannot be read
    // must not raise it, and the save file below must exist.
    EXPECT_EQ(r.err.find(kNotKept), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_TRUE(simit::files::exists(data + "/GameProgress.dat"));
}

TEST_F(UnusableFolders, WithoutAHomeTheGameSaysOnceWhereItKeepsProgress) {
    const std::string here = tmp.file("here");
    fs::create_directories(here);
    LaunchOptions o;
    o.unset = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    // With no home variable left, the program falls back to its working folder, so progress lands
    // in .local/share/simit below this one and not in the tester's own folders.
    o.workingFolder = here;
    const LaunchResult r = launch(o);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    const std::string data = here + "/.local/share/simit";
    EXPECT_NE(r.err.find("[warning] HOME is not set: progress is kept in " + data), std::string::npos)
        << r.err.substr(0, 2000);
    const std::string notice = "Notice: No home folder is set: progress is kept in " + data;
    const std::size_t first = r.err.find(notice);
    EXPECT_NE(first, std::string::npos) << r.err.substr(0, 2000);
    // If the notice were missing, first would be npos and first + 1 would wrap to 0; this search
    // would then find nothing, and only the check above would fail.
    EXPECT_EQ(r.err.find(notice, first + 1), std::string::npos) << "told once";
    EXPECT_TRUE(simit::files::exists(data + "/GameProgress.dat"));
}

}  // namespace
#endif

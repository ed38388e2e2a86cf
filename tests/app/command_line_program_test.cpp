// The real program's answer to its command line: a misuse is one line naming
// the option and a pointer to --help, with exit status 2, and nothing starts;
// warnings leave the launch going; a perfect bot's run ends at the frame limit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

// A status of -1 stands for a program that did not exit normally. Exit statuses run from 0 to 255,
// so it can match no expected one.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Wraps a word in single quotes so that the shell passes it on untouched. A quote inside closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the built program through the shell and waits for its end, with both streams sent to files
// in tmp. Each call overwrites out and err, so calls can share a folder, and an earlier run is
// known only by its returned Outcome.
Outcome simit(const simit::test::TempFolder& tmp, const std::vector<std::string>& args) {
    std::string command = quoted(SIMIT_EXECUTABLE);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " >" + quoted(tmp.file("out")) + " 2>" + quoted(tmp.file("err"));
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so the macros have to unpack it
    // before it can be compared with 2 or 0.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, simit::files::readText(tmp.file("out")).value_or(""),
            simit::files::readText(tmp.file("err")).value_or("")};
}

TEST(CommandLineProgram, AMisuseIsOneLineAndAPointerToTheHelp) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "unrecognized option '--frobnicate'"},
        {{"--fr=3"}, "option '--fr' is ambiguous; possibilities: '--frames' '--frames-in-flight'"},
        {{"--mute=yes"}, "option '--mute' doesn't allow an argument"},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--size", "9x9"}, "--size needs WxH, for example 450x800"},
        {{"--data-dir", "--headless"}, "--data-dir needs a folder, but --headless follows it"},
        {{"--headless", "extra"}, "unexpected argument 'extra' (simit takes options only)"},
        {{"--headless", "--screenshot=shot.png", "--frames", "3"},
         "--screenshot: the headless run draws nothing (leave out --headless to save a frame)"},
    };
    simit::test::TempFolder tmp;
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(line);
        const Outcome r = simit(tmp, args);
        EXPECT_EQ(r.status, 2);
        // The whole error stream is compared, so an extra line, such as a log message from a start
        // that went too far, fails the case too.
        EXPECT_EQ(r.err, "simit: " + line + "\nTry 'simit --help' for more information.\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(simit::files::exists(tmp.file("shot.png")));
}

TEST(CommandLineProgram, HelpVersionAndWarningsLeaveTheLaunchGoing) {
    simit::test::TempFolder tmp;
    const Outcome full = simit(tmp, {"--help"});
    EXPECT_EQ(full.status, 0);
    // Asking rfind to look no further than position 0 makes this a "starts with" test.
    EXPECT_EQ(full.out.rfind("Usage: simit [OPTION]...\n", 0), 0u) << full.out;
    EXPECT_NE(full.out.find("stop after N frames (headless: 600 unless given)"), std::string::npos);
    EXPECT_EQ(simit(tmp, {"--version"}).out, std::string("simit ") + SIMIT_VERSION + "\n");

    const Outcome warned = simit(tmp, {"--headless", "--frames=3", "--runs", "2", "--data-dir", tmp.file("data")});
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("--runs does nothing without --bot"), std::string::npos) << warned.err;
    // The warning goes to the error stream only, so this output stays exact. Three frames at 60 a
    // second give the 0.05.
    EXPECT_EQ(warned.out, "frames 3 time 0.05\n");
}

TEST(CommandLineProgram, APerfectBotsRunEndsAtTheFrameLimitWithItsScore) {
    simit::test::TempFolder tmp;
    const Outcome r = simit(tmp, {"--headless", "--bot", "--bot-reaction", "0", "--frames=3000", "--seed", "7",
                                  "--data-dir", tmp.file("data")});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto cut = r.out.find("run 1 score ");
    // Must stop the test here: npos + 12 would wrap round to 11 below and read a score from the
    // wrong place.
    ASSERT_NE(cut, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" (unfinished: the frame limit came first)\nruns 1 best ", cut), std::string::npos) << r.out;
    // "run 1 score " is 12 characters long, so this points at the first digit; atoi stops at the
    // space before "(unfinished".
    const int score = std::atoi(r.out.c_str() + cut + 12);
    EXPECT_GT(score, 10) << "a perfect player scores on every swing";
}

}  // namespace

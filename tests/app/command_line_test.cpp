// The command line and --set, as tables of good and bad arguments. Bad ones
// get a usage error that names the flag and says what is wrong; good ones set
// their option, in the GNU forms (--frames=10, prefixes, --); an unknown
// setting is kept with a warning that names the nearest known key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "platform/log.h"

namespace {

using simit::app::parseCommandLine;

// The parts are looked for anywhere in the message, so wording around them may change, but the
// flag and the reason must stay.
TEST(CommandLine, BadArgumentsGetAUsageErrorNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> inError;  // every one appears in the message
    };
    // The rows pair up along each rule's edge. A following word that begins with two dashes counts
    // as the next option and leaves the value missing, while -3 or -1 is taken as the value and
    // then refused for its range. An empty value after '=' is refused like a missing one. A width
    // or height of 16385 is one too many, and 32 is too small. After "--" nothing is an option any
    // more, so --bot there is a stray argument.
    const std::vector<Case> cases = {
        {{"--data-dir", "--frames", "2"}, {"--data-dir needs a folder", "--frames follows it"}},
        {{"--settings", "--headless"}, {"--settings needs a file", "--headless follows it"}},
        {{"--set", "--mute"}, {"--set needs KEY=VALUE", "--mute follows it"}},
        {{"--screenshot", "--frames", "9"}, {"--screenshot", "--frames follows it"}},
        {{"--frames", "--bot"}, {"--frames", "--bot follows it"}},
        {{"--data-dir"}, {"--data-dir needs a folder"}},
        {{"--size", "20000x800"}, {"--size 20000x800", "larger than a window can be", "16384"}},
        {{"--size", "800x16385"}, {"--size 800x16385", "larger than a window can be"}},
        {{"--size", "32x800"}, {"--size needs WxH"}},
        {{"--size", "wide"}, {"--size needs WxH"}},
        {{"--runs", "0"}, {"--runs needs a positive number"}},
        {{"--frobnicate"}, {"unrecognized option '--frobnicate'"}},
        {{"--frobnicate=3"}, {"unrecognized option '--frobnicate=3'"}},
        {{"--fr", "3"}, {"option '--fr' is ambiguous; possibilities: '--frames' '--frames-in-flight'"}},
        {{"--bot-"}, {"'--bot-' is ambiguous", "'--bot-miss-after' '--bot-reaction' '--bot-decline-continue'"}},
        {{"--bot=yes"}, {"option '--bot' doesn't allow an argument"}},
        {{"--head=1"}, {"option '--headless' doesn't allow an argument"}},
        {{"-x"}, {"invalid option -- 'x'"}},
        {{"stray"}, {"unexpected argument 'stray'"}},
        {{"--headless", "--", "--bot"}, {"unexpected argument '--bot'"}},
        {{"--frames"}, {"--frames needs a number of frames"}},
        {{"--frames="}, {"--frames needs a number of frames"}},
        {{"--data-dir="}, {"--data-dir needs a folder"}},
        {{"--frames=ten"}, {"--frames needs a number of frames"}},
        {{"--headless", "--screenshot", "f.png"}, {"--screenshot: the headless run draws nothing"}},
        {{"--screenshot=f.png", "--head"}, {"--screenshot: the headless run draws nothing"}},
        {{"--seed", "-3"}, {"--seed needs a whole number"}},
        {{"--seed", "7x"}, {"--seed needs a whole number"}},
        {{"--seed", "99999999999999999999999"}, {"--seed needs a whole number"}},
        {{"--frames", "-1"}, {"--frames needs a number of frames"}},
        {{"--runs", "two"}, {"--runs needs a positive number"}},
        {{"--bot-miss-after", "-2"}, {"--bot-miss-after needs a score"}},
        {{"--bot-reaction", "nan"}, {"--bot-reaction needs a number of frames (0 to 600)"}},
        {{"--bot-reaction", "inf"}, {"--bot-reaction needs a number of frames (0 to 600)"}},
        {{"--bot-reaction", "601"}, {"--bot-reaction needs a number of frames (0 to 600)"}},
        {{"--bot-reaction", "-1"}, {"--bot-reaction needs a number of frames (0 to 600)"}},
        {{"--frames-in-flight", "5"}, {"--frames-in-flight needs a number from 0 to 4"}},
        {{"--frames-in-flight", "-1"}, {"--frames-in-flight needs a number from 0 to 4"}},
        {{"--set", "=tr"}, {"--set needs KEY=VALUE"}},
        {{"--set", "language"}, {"--set needs KEY=VALUE"}},
        {{"--set"}, {"--set needs KEY=VALUE"}},
        {{"--screenshot"}, {"--screenshot needs a file"}},
        {{"--size", "450x"}, {"--size needs WxH"}},
        {{"--size", "450x800x3"}, {"--size needs WxH"}},
        {{"--bot", "--runs", "3", "--oops"}, {"unrecognized option '--oops'"}},
    };
    // nan and inf can be read as floating-point numbers, so they have rows of their own: a check
    // of the text alone would let them through to the range 0 to 600. The 23-digit seed does the
    // same for whole numbers, being past what 64 bits hold.
    for (const Case& c : cases) {
        std::string joined;
        // The arguments are joined for the trace only, so that a failure shows which row it came
        // from; the parser gets the separate words.
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const auto r = parseCommandLine(c.args);
        EXPECT_FALSE(r.ok());
        // Each part is checked even after another has failed, and the full message is printed with
        // every failure.
        for (const auto& part : c.inError) EXPECT_NE(r.message().find(part), std::string::npos) << r.message();
    }
}

TEST(CommandLine, GoodArgumentsAreTaken) {
    // 16384 is the largest width taken, one below the 16385 that the bad arguments have refused.
    // Words that start with one dash, or none, can follow an option as its value.
    const auto r = parseCommandLine({"--data-dir", "-odd-folder", "--size", "16384x9000", "--frames", "2",
                                     "--set", "language=tr", "--seed", "7"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->dataDir, "-odd-folder") << "a single dash is a value";
    EXPECT_EQ(r->width, 16384);
    EXPECT_EQ(r->height, 9000);
    EXPECT_EQ(r->frames, 2);
    EXPECT_EQ(r->sets, std::vector<std::string>{"language=tr"});
}

TEST(CommandLine, TheGnuFormsReadAsTheLongOnes) {
    // A prefix is enough when only one option begins with it: --head is --headless, --run is
    // --runs and --bot-r is --bot-reaction. --bot is a full name although longer options begin
    // with it. The closing "--" with nothing after it is no error.
    const auto r = parseCommandLine({"--frames=10", "--head", "--bot", "--run=3", "--set=ads.simulated.force=fill",
                                     "--data-dir=--folder", "--bot-r", "0", "--"});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->frames, 10);
    EXPECT_TRUE(r->headless && r->bot);
    EXPECT_EQ(r->runs, 3);
    EXPECT_EQ(r->sets, std::vector<std::string>{"ads.simulated.force=fill"});
    EXPECT_EQ(r->dataDir, "--folder") << "after '=' a value may look like an option";
    EXPECT_EQ(r->botReactionFrames, 0.0f);
    // --runs and --bot-reaction would each bring a warning if --bot were not among the arguments.
    EXPECT_TRUE(r->warnings.empty());

    // The exact name wins over the longer names it begins.
    const auto exact = parseCommandLine({"--frames", "5", "--help"});
    // --frames also begins --frames-in-flight; shortened to --fr the two cannot be told apart and
    // the call fails.
    ASSERT_TRUE(exact.ok()) << exact.message();
    EXPECT_EQ(exact->frames, 5);
    EXPECT_TRUE(exact->help);

    // One call leaves nothing behind for the next.
    EXPECT_FALSE(parseCommandLine({"--oops"}).ok());
    // The failed call comes first on purpose: an error or a reading position kept from it would
    // spoil this one, and the tests of this program share one process.
    const auto after = parseCommandLine({"--mute"});
    ASSERT_TRUE(after.ok()) << after.message();
    EXPECT_TRUE(after->mute);
}

// A bot option without --bot does no harm, so the parse succeeds and only tells the player that
// the option has no effect.
TEST(CommandLine, BotOptionsWithoutTheBotAreWarnings) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> warnings;
    };
    // In the third row --bot comes after the option that needs it and there is still no warning,
    // so the check has to wait until all arguments are read. With --help the warning is dropped,
    // although --runs has no bot to act on.
    const std::vector<Case> cases = {
        {{"--runs", "3"}, {"--runs does nothing without --bot"}},
        {{"--headless", "--bot-reaction=0", "--bot-decline-continue"},
         {"--bot-reaction does nothing without --bot", "--bot-decline-continue does nothing without --bot"}},
        {{"--bot-miss-after", "4", "--bot"}, {}},
        {{"--runs", "3", "--help"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto r = parseCommandLine(c.args);
        ASSERT_TRUE(r.ok()) << r.message();
        // Whole lists are compared, so the order of the warnings counts, and an unexpected extra
        // one fails the row.
        EXPECT_EQ(r->warnings, c.warnings);
    }
}

TEST(CommandLine, EachFlagSetsItsOption) {
    using simit::app::Options;
    // Each row brings its own check, since the options differ in type and some rows look at
    // several of them.
    struct Case {
        std::vector<std::string> args;
        std::function<void(const Options&)> check;
    };
    // The first row passes no arguments and so fixes the defaults; a changed default shows up
    // there. The later rows mostly sit on the edges of the ranges: seed 18446744073709551615 is
    // 2^64 - 1, the largest that 64 bits hold, and 64x64 is a small window that is still accepted.
    const std::vector<Case> cases = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless || o.bot || o.help || o.version || o.fullscreen || o.mute);
             EXPECT_EQ(o.runs, 1);
             EXPECT_EQ(o.framesInFlight, 2);
             EXPECT_FALSE(o.seed);
             EXPECT_FALSE(o.frames);
             // 0 means that no size was asked for; --size itself already refuses a width of 32.
             EXPECT_EQ(o.width, 0);
         }},
        {{"--headless", "--bot", "--runs", "20", "--seed", "7"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless && o.bot);
             EXPECT_EQ(o.runs, 20);
             EXPECT_EQ(o.seed, 7u);
         }},
        {{"--seed", "18446744073709551615"}, [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
        {{"--bot-miss-after", "0"}, [](const Options& o) { EXPECT_EQ(o.botMissAfter, 0); }},
        {{"--bot-reaction", "0"}, [](const Options& o) { EXPECT_EQ(o.botReactionFrames, 0.0f); }},
        {{"--bot-reaction", "2.5"}, [](const Options& o) { EXPECT_EQ(o.botReactionFrames, 2.5f); }},
        {{"--bot-decline-continue"}, [](const Options& o) { EXPECT_TRUE(o.botDeclineContinue); }},
        {{"--fullscreen", "--mute", "--no-vsync", "--report-start"},
         [](const Options& o) { EXPECT_TRUE(o.fullscreen && o.mute && o.noVsync && o.reportStart); }},
        {{"--frames-in-flight", "0"}, [](const Options& o) { EXPECT_EQ(o.framesInFlight, 0); }},
        {{"--size", "64x64"},
         [](const Options& o) {
             EXPECT_EQ(o.width, 64);
             EXPECT_EQ(o.height, 64);
         }},
        {{"--screenshot", "out.png", "--frames", "0"},
         [](const Options& o) {
             EXPECT_EQ(o.screenshot, "out.png");
             // Zero frames is a valid request, unlike --runs 0, which is an error.
             EXPECT_EQ(o.frames, 0L);
         }},
        {{"--settings", "deploy.txt", "--set", "a=b", "--set", "c=d=e"},
         [](const Options& o) {
             EXPECT_EQ(o.settingsFile, "deploy.txt");
             EXPECT_EQ(o.sets, (std::vector<std::string>{"a=b", "c=d=e"})) << "in order, a value may hold '='";
         }},
        {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--help-settings"}, [](const Options& o) { EXPECT_TRUE(o.helpSettings && !o.help); }},
        {{"--version"}, [](const Options& o) { EXPECT_TRUE(o.version && !o.help); }},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const auto r = parseCommandLine(c.args);
        // Must stop the test on a failed parse, because the next line reads the options out of the
        // result.
        ASSERT_TRUE(r.ok()) << r.message();
        c.check(*r);
    }
}

// A misspelt key is not an error on the command line: the call returns true and stores the value
// under the key as typed. A web address is stricter and refuses a key it does not know.
TEST(Settings, AnUnknownSetKeyIsKeptWithAWarningNamingTheNearestKey) {
    struct Case {
        std::string argument;
        std::string nearest;  // empty: a known key, no warning
    };
    // The misspellings cover two letters swapped, as in langauge, and one letter replaced, as in
    // forse for force. The last two rows are known keys and must stay silent.
    const std::vector<Case> cases = {
        {"catalogue.base_ulr=http://127.0.0.1:1", "catalogue.base_url"},
        {"langauge=tr", "language"},
        {"ads.simulated.forse=fill", "ads.simulated.force"},
        {"store.android_web_prefix=https://example.test/", ""},
        {"language=en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The capture is made before the call that may warn, and anew for each row, so that a
        // warning from one key is not counted for the next.
        simit::LogCapture log;
        simit::app::Settings s;
        ASSERT_TRUE(s.setFromCommandLine(c.argument));
        const std::string key = c.argument.substr(0, c.argument.find('='));
        EXPECT_EQ(s.get(key), c.argument.substr(c.argument.find('=') + 1)) << "the value is kept";
        std::vector<std::string> warnings;
        // Lines of other levels are passed over, so further logging does not upset the count
        // below.
        for (const auto& line : log.lines())
            if (line.level == simit::LogLevel::Warning) warnings.push_back(line.text);
        if (c.nearest.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // Exactly one warning is needed before warnings[0] may be read; with an empty list
            // that access would be undefined.
            ASSERT_EQ(warnings.size(), 1u);
            // The warning has to quote the key as it was typed as well as the suggestion, so the
            // player can find the slip in a long command.
            EXPECT_NE(warnings[0].find("--set " + key), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("did you mean " + c.nearest + "?"), std::string::npos) << warnings[0];
        }
    }
}

}  // namespace

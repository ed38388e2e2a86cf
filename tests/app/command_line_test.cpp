// The command line and --set: a table of good and bad arguments. Bad ones get
// a usage error that names the flag and says what is wrong; an unknown
// setting is kept with a warning that names the nearest known key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "platform/log.h"

namespace {

using simit::app::parseCommandLine;

// Runs parseCommandLine on whole argument lists and Settings::setFromCommandLine on single
// KEY=VALUE strings, then checks the values or the messages. Messages are matched by fragments, so
// the wording around them can change while the flag and the reason must stay. In both tables
// SCOPED_TRACE puts the row's input into a failure, which would otherwise not tell the rows apart.
TEST(CommandLine, BadArgumentsGetAUsageErrorNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> inError;  // every one appears in the message
    };
    // A word starting with "--" is not accepted as a value, so the flag before it is reported and
    // the follower named. 16385 is one past the largest side allowed. 32x800 is well formed, yet
    // expects the same message as "wide".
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
        {{"--frobnicate"}, {"unknown option: --frobnicate"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const auto r = parseCommandLine(c.args);
        EXPECT_FALSE(r.ok());
        // Each fragment is searched for separately, so their order in the message does not matter.
        for (const auto& part : c.inError) EXPECT_NE(r.message().find(part), std::string::npos) << r.message();
    }
}

TEST(CommandLine, GoodArgumentsAreTaken) {
    // 16384 is exactly the limit and must pass, the counterpart of the 16385 refused above.
    const auto r = parseCommandLine({"--data-dir", "-odd-folder", "--size", "16384x9000", "--frames", "2",
                                     "--set", "language=tr", "--seed", "7"});
    // Has to stop the test on failure, because the lines below read the parsed options through
    // `r`.
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->dataDir, "-odd-folder") << "a single dash is a value";
    EXPECT_EQ(r->width, 16384);
    EXPECT_EQ(r->height, 9000);
    EXPECT_EQ(r->frames, 2);
    // The pair is kept as one unsplit string; taking it apart is left to Settings.
    EXPECT_EQ(r->sets, std::vector<std::string>{"language=tr"});
}

TEST(Settings, AnUnknownSetKeyIsKeptWithAWarningNamingTheNearestKey) {
    struct Case {
        std::string argument;
        std::string nearest;  // empty: a known key, no warning
    };
    // The first three rows are near misses, with two letters swapped or one replaced; the last two
    // are spelled correctly.
    const std::vector<Case> cases = {
        {"catalogue.base_ulr=http://127.0.0.1:1", "catalogue.base_url"},
        {"langauge=tr", "language"},
        {"ads.simulated.forse=fill", "ads.simulated.force"},
        {"store.android_web_prefix=https://example.test/", ""},
        {"language=en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // A new capture for each row keeps the warnings of earlier rows out of the count.
        simit::LogCapture log;
        simit::app::Settings s;
        // An unknown key still counts as success; only an added warning tells it from a known one.
        ASSERT_TRUE(s.setFromCommandLine(c.argument));
        // Cut at the first '=': "langauge=tr" gives the key "langauge" here and the value "tr" on
        // the next line.
        const std::string key = c.argument.substr(0, c.argument.find('='));
        EXPECT_EQ(s.get(key), c.argument.substr(c.argument.find('=') + 1)) << "the value is kept";
        std::vector<std::string> warnings;
        for (const auto& line : log.lines())
            if (line.level == simit::LogLevel::Warning) warnings.push_back(line.text);
        if (c.nearest.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // Stops here unless there is exactly one warning, since warnings[0] is read next.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("--set " + key), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("did you mean " + c.nearest + "?"), std::string::npos) << warnings[0];
        }
    }
}

}  // namespace

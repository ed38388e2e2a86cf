// One launch, whichever entry reads it: the same options given on the command
// line and in the page's address make the same Launch, and a headless launch
// runs on the screen it asks for.
#include "app/launch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/address_settings.h"
#include "app/headless/headless_seams.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_folder.h"

namespace simit::app {
namespace {

// Read as the desktop's and the headless entry read it (no launch when the settings file cannot be read).
std::optional<Launch> readCommandLine(const std::vector<std::string>& args) {
    // EXPECT, not ASSERT: ASSERT needs a function that returns void. A failed parse is recorded as
    // a failure and the reading goes on with default options.
    const Result<Options> parsed = parseCommandLine(args);
    EXPECT_TRUE(parsed) << parsed.message();
    return readLaunch(parsed ? *parsed : Options{});
}
// Hides a missing launch behind a default one, so a test about an unreadable settings file calls
// readCommandLine instead.
Launch fromCommandLine(const std::vector<std::string>& args) { return readCommandLine(args).value_or(Launch{}); }

// Read as the page reads it, with the settings.txt it was served, if any.
Launch fromAddress(const std::string& query, const std::optional<std::string>& served = std::nullopt) {
    // No default stands in here: if the page makes no launch, value() ends the test rather than
    // letting a default Launch be compared.
    return readLaunch(applyAddress(query), served).value();
}

TEST(Launch, TheCommandLineAndTheAddressMakeTheSameLaunch) {
    // The rows mix the accepted spellings: "--seed=7" and "--seed 7", bot=1, yes and true. The
    // seed 18446744073709551615 is 2^64 - 1, the largest 64-bit value, and must survive both
    // readers. The last address turns bot-trace on, then off, and adds a key that is no option,
    // yet must equal plain --bot --runs=2.
    const struct {
        std::vector<std::string> args;
        const char* query;
    } cases[] = {
        {{}, ""},
        {{"--bot"}, "?bot=1"},
        {{"--bot", "--runs", "3", "--seed=7"}, "?bot=1&runs=3&seed=7"},
        {{"--bot", "--bot-miss-after=4", "--bot-decline-continue"}, "?bot=yes&bot-miss-after=4&bot-decline-continue=1"},
        {{"--bot", "--bot-reaction=0"}, "?bot=1&bot-reaction=0"},
        {{"--bot", "--bot-reaction", "2.5", "--bot-trace"}, "?bot=true&bot-reaction=2.5&bot-trace"},
        {{"--bot", "--bot-table=2027-01-05"}, "?bot=1&table=2027-01-05"},
        {{"--headless", "--bot", "--frames=3000", "--seed", "18446744073709551615"},
         "?headless=1&bot=1&frames=3000&seed=18446744073709551615"},
        {{"--headless"}, "?headless=1"},
        {{"--mute", "--replay=SIMIT-1-abc"}, "?mute=1&replay=SIMIT-1-abc"},
        {{"--bot", "--runs=2"}, "?bot=1&runs=2&bot-trace=1&bot-trace=0&utm_source=x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // A new capture for each row, alive over both reads, so a warning from either reader fails
        // the row that caused it.
        LogCapture log;
        const Launch a = fromCommandLine(c.args);
        const Launch b = fromAddress(c.query);
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
        EXPECT_EQ(a.bot, b.bot);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.options.headless, b.options.headless);
        EXPECT_EQ(a.options.mute, b.options.mute);
        EXPECT_EQ(a.options.frames, b.options.frames);
        EXPECT_EQ(a.replay, b.replay);
        EXPECT_EQ(a.screen.width, b.screen.width);
        EXPECT_EQ(a.screen.height, b.screen.height);
    }
}

// What the bot is given is worked out in one place, for the window, the page and the headless run.
TEST(Launch, TheBotsOptionsSeedAndFrameLimitComeFromTheOptions) {
    const Launch none = fromCommandLine({"--runs=3"});
    EXPECT_EQ(none.bot.runs, 0) << "without --bot the bot does not play";
    EXPECT_EQ(none.seed, 0u) << "a window without --seed seeds from the clock";
    const Launch headless = fromCommandLine({"--headless"});
    EXPECT_EQ(headless.seed, 1u) << "a headless run repeats";
    const Launch bot = fromAddress("?bot=1&runs=5&seed=9&bot-reaction=1.5&table=2027-01-05&frames=40");
    // The whole struct is compared, so fields not named here must keep their defaults. The table's
    // date becomes a count of days since 1970-01-01: 2027-01-01 is day 20819, so 2027-01-05 is
    // 20823.
    EXPECT_EQ(bot.bot, (BotOptions{.runs = 5, .seed = 9, .reactionFrames = 1.5f, .frameLimit = 40, .tableDay = 20823}));
    // The one seed option feeds both the bot and the launch.
    EXPECT_EQ(bot.seed, 9u);
}

// Every entry reads its settings in one order: the deployment's file (the command line's
// --settings, the page's served settings.txt), then each --set or set= as given.
TEST(Launch, EveryEntryReadsTheSettingsFileThenEachSetInOrder) {
    test::TempFolder tmp;
    const std::string text = "language = tr\nads.simulated.force = fail\n";
    ASSERT_TRUE(files::writeAtomic(tmp.file("settings.txt"), std::string_view(text)));
    const std::string file = "--settings=" + tmp.file("settings.txt");
    // The page's rows carry no file option, since the same text reaches it as the served settings.
    // In the third row language goes from tr to en to auto, and the last one wins. In the fourth,
    // --set stands before --settings and still beats the file's "fail": the file is read first
    // wherever it is named.
    const struct {
        std::vector<std::string> args;
        const char* query;
        const char* language;
        const char* force;
    } cases[] = {
        {{file}, "", "tr", "fail"},
        {{file, "--set", "language=en"}, "?set=language=en", "en", "fail"},
        {{file, "--set=language=en", "--set=language=auto"}, "?set=language=en&set=language=auto", "auto", "fail"},
        {{"--set=ads.simulated.force=fill", file}, "?set=ads.simulated.force=fill", "tr", "fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const Launch desktop = fromCommandLine(c.args);
        const Launch page = fromAddress(c.query, text);
        // Both launches go through the same checks, so each entry is held to the expected values
        // and not merely to agreeing with the other.
        for (const Launch* l : {&desktop, &page}) {
            EXPECT_EQ(l->settings.language, c.language);
            EXPECT_EQ(l->settings.get("ads.simulated.force"), c.force);
        }
    }
}

TEST(Launch, ASettingsProblemIsToldAndTheRestApplies) {
    test::TempFolder tmp;
    const std::string text = "langauge = tr\nnot a setting line\nads.simulated.force = fail\n";
    ASSERT_TRUE(files::writeAtomic(tmp.file("s.txt"), std::string_view(text)));
    {
        LogCapture log;
        const Launch l = fromCommandLine({"--settings", tmp.file("s.txt"), "--set=ads.simulated.dealy=0"});
        EXPECT_EQ(l.settings.get("ads.simulated.force"), "fail");
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "did you mean language"));
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "line 2: not a 'key = value' line, skipped"));
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "--set ads.simulated.dealy: there is no such setting"));
    }
    {
        LogCapture log;
        // A file that cannot be read at all gives no launch, while bad lines inside a readable one
        // only bring warnings.
        EXPECT_FALSE(readCommandLine({"--settings", tmp.file("none.txt")}).has_value());
        EXPECT_TRUE(log.hasContaining(LogLevel::Error, "Cannot read the settings file " + tmp.file("none.txt")));
    }
    {
        LogCapture log;
        // One byte over the limit, the smallest size that is refused. Unlike the command line's
        // unreadable file, this still makes a launch, from the address alone.
        const Launch l = fromAddress("?set=language=tr", std::string(files::caps::kSettings + 1, '#'));
        EXPECT_TRUE(log.hasContaining(LogLevel::Error, "The served settings.txt is larger than"));
        EXPECT_EQ(l.settings.language, "tr") << "the address's own settings still apply";
    }
}

// Prepares launches that keep their data in a temporary folder and use the built assets. It only
// makes the Launch; nothing runs until a test hands it to bootGame or BotSession.
struct HeadlessBoot : ::testing::Test {
    test::TempFolder tmp;

    // Takes the arguments by value because it appends to them. The folders are replaced after
    // parsing, and the data folder is created before any game boots on it.
    Launch launch(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", tmp.file("data")});
        Launch l = fromCommandLine(args);
        l.settings.folders = {tmp.file("data"), tmp.file("data"), SIMIT_BINARY_DIR "/assets"};
        files::createDirectories(l.settings.folders.data);
        l.settings.set("catalogue.base_url", "http://127.0.0.1:9");  // nothing listens
        return l;
    }
};

TEST_F(HeadlessBoot, TheScreenIsTheSizeAskedForElseAPhonesPortrait) {
    const struct {
        std::vector<std::string> args;
        int width, height;
    } cases[] = {
        {{"--headless"}, 720, 1280},
        {{"--headless", "--size=450x800"}, 450, 800},
        {{"--headless", "--size", "1280x720"}, 1280, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // A new engine for each row, so no screen size carries over from the row before.
        Engine engine(1);
        bootGame(engine, launch(c.args), headlessSeams());
        // The screen is read after one frame of the booted game. The density stays 320 in every
        // row, whatever size was asked for.
        engine.frame(1.0f / 60.0f);
        EXPECT_EQ(engine.screen().width, c.width);
        EXPECT_EQ(engine.screen().height, c.height);
        EXPECT_EQ(engine.screen().dpi, 320.0f);
    }
}

// The bot finds the play button and taps through runs on a landscape screen as on a phone's.
TEST_F(HeadlessBoot, TheBotPlaysOnTheScreenAskedFor) {
    // Capturing starts before the session exists, so nothing it prints is missed, and is read only
    // after finish, when both result lines must be there.
    testing::internal::CaptureStdout();
    BotSession session(launch({"--headless", "--bot", "--seed=7", "--size=1280x720"}), headlessSeams());
    // One call may return before the bot is done, so play is repeated until it returns true;
    // finish comes after that.
    while (!session.play(1 << 16)) {}
    EXPECT_EQ(session.finish(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Only the fixed words are looked for, not the score, so a change in how well the bot plays
    // does not break the test. With no --runs given, the closing line must count one run.
    EXPECT_NE(out.find("run 1 score "), std::string::npos) << out;
    EXPECT_NE(out.find("runs 1 best "), std::string::npos) << out;
}

}  // namespace
}  // namespace simit::app

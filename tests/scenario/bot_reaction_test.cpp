// The bot's tap timing error as an option: a perfect bot (--bot-reaction 0)
// surely reaches --bot-miss-after K in every run, and the option is read from
// the command line with its errors.
#include "app/command_line.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using simit::app::parseCommandLine;

class BotReaction : public ScenarioFixture {};

TEST_F(BotReaction, PerfectBotReachesTheMissPointInEveryRun) {
    launch(11);
    simit::app::BotOptions options;
    options.runs = 4;
    options.seed = 11;
    options.missAfter = 8;
    options.reactionFrames = 0;
    options.declineContinue = true;
    simit::app::Bot bot(options);
    for (int i = 0; i < 60 * 60 * 5 && !bot.finished(); ++i) {
        bot.beforeFrame(*engine, *gc);
        frames(1);
        bot.afterFrame(*engine, *gc);
    }
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.scores(), (std::vector<int>{8, 8, 8, 8}));
}

TEST(BotReactionOption, ReadFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        float frames;
    };
    const std::vector<Case> cases{
        {{}, true, 2.0f},
        {{"--bot-reaction", "0"}, true, 0.0f},
        {{"--bot-reaction", "3.5"}, true, 3.5f},
        {{"--bot-reaction"}, false, 0},
        {{"--bot-reaction", "-1"}, false, 0},
        {{"--bot-reaction", "fast"}, false, 0},
        {{"--bot-reaction", "nan"}, false, 0},
        {{"--bot-reaction", "1e9"}, false, 0},
    };
    for (const Case& c : cases) {
        const auto r = parseCommandLine(c.args);
        ASSERT_EQ(r.ok(), c.ok) << (c.args.empty() ? "" : c.args.back());
        if (c.ok) EXPECT_EQ(r->botReactionFrames, c.frames);
        else EXPECT_NE(r.message().find("--bot-reaction"), std::string::npos);
    }
}

}  // namespace
}  // namespace scenario

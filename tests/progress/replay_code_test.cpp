// Replay codes: a replay and its code round-trip (a day's table, a continue, a
// long run); what a player may paste is read within caps, found inside a
// whole share message, and refused with the reason when it is not a whole code
// of this version: damaged, of another version, malformed, too long, or
// holding events no play leaves.
#include "progress/replay_code.h"

#include <gtest/gtest.h>

#include <string>

#include "progress/table_day.h"

namespace {

using Action = Replay::Action;
using replay_code::Problem;

// The valid replay that the tests below vary. It keeps the rules a reader checks: rising frames,
// one continue that follows a loss, a loss as the last event, and a score of 3 that its four taps
// can cover. `tableDay` stays unset, so this is also the case of a run without a day.
Replay sample() {
    Replay r;
    r.gameVersion = "0.1.0";
    r.tableSeed = 0x0123456789abcdefull;
    r.events = {{90, Action::Tap},       {151, Action::Tap}, {230, Action::Tap},   {275, Action::Missed},
                {330, Action::Continue}, {420, Action::Tap}, {700, Action::Hunted}};
    r.score = 3;
    r.trace = 0xfeedfacecafebeefull;
    return r;
}

TEST(ReplayCode, RoundTrips) {
    Replay daily = sample();
    daily.tableDay = *table_day::parseDay("2027-01-05");
    Replay before1970 = sample();
    before1970.tableDay = table_day::kFirstDay;
    Replay longRun = sample();
    longRun.events.clear();
    // Taps fall at frames 60, 107, 154 and so on up to 94013, and the closing miss at 94060, so
    // both the event count and the frame numbers are far above those of `sample()`.
    for (int i = 0; i < 2000; ++i) longRun.events.push_back({60 + 47LL * i, Action::Tap});
    longRun.events.push_back({60 + 47LL * 2000, Action::Missed});
    longRun.score = 1999;
    for (const Replay& r : {sample(), daily, before1970, longRun}) {
        const std::string code = replay_code::encode(r);
        ASSERT_FALSE(code.empty());
        // `rfind` with position 0 can match only at the very start, which makes it a starts-with
        // check.
        EXPECT_EQ(code.rfind("SIMIT-1-", 0), 0u);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << "a code goes into a link as it is";
        const replay_code::Reading back = replay_code::read(code, "0.1.0");
        // ASSERT leaves the test here on a refusal; the next line dereferences `replay` and needs
        // it to be present.
        ASSERT_TRUE(back.replay) << replay_code::describe(back.problem);
        EXPECT_EQ(*back.replay, r);
    }
    EXPECT_LT(replay_code::encode(sample()).size(), 80u) << "short enough to paste";
}

TEST(ReplayCode, IsFoundInsideAWholeShareMessage) {
    const std::string code = replay_code::encode(sample());
    // What touches the code in each text (a newline, `=`, `&`, a space) is outside the code's own
    // alphabet, so the reader can tell where it ends. The first text also opens with the word in
    // mixed case, which must not pass for the upper-case prefix.
    for (const std::string& text : {"Simit \xe2\x80\x94 table of 2027-01-05: 37\n" + code + "\n",
                                    "https://simit.example/play/?replay=" + code + "&x=1", "  " + code + "  "}) {
        const replay_code::Reading r = replay_code::read(text, "0.1.0");
        ASSERT_TRUE(r.replay) << text;
        EXPECT_EQ(*r.replay, sample());
    }
}

TEST(ReplayCode, RefusesWhatIsNotAWholeCodeOfThisVersion) {
    const std::string code = replay_code::encode(sample());
    std::string flipped = code;
    // Index 20 lies past the eight characters of the prefix, so the body is hit and not the format
    // number. The new letter always differs from the old one and stays in the alphabet, so the
    // result is damage and not a malformed code.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::string cut = code.substr(0, code.size() - 6);
    struct Case {
        std::string text;
        Problem problem;
    };
    // Some rows fix which reason wins. The overlong text has no prefix either, yet reports its
    // length. A five-digit format number is malformed, while a plain 2 is another version. An `A`
    // added to a good code belongs to the alphabet, so it is read as part of the body and spoils
    // it.
    const Case cases[] = {
        {"", Problem::NoCode},
        {"watch my run!", Problem::NoCode},
        {std::string(replay_code::kMostChars + 1, 'A'), Problem::TooLong},
        {"SIMIT-", Problem::Malformed},
        {"SIMIT-x-AAAA", Problem::Malformed},
        {"SIMIT-1-", Problem::Malformed},
        {"SIMIT-1-!!!!", Problem::Malformed},
        {"SIMIT-12345-AAAA", Problem::Malformed},
        {"SIMIT-2-AAAAAAAAAAAAAAAA", Problem::OtherVersion},
        {flipped, Problem::Damaged},
        {cut, Problem::Damaged},
        {code + "A", Problem::Damaged},
    };
    for (const Case& c : cases) {
        const replay_code::Reading r = replay_code::read(c.text, "0.1.0");
        EXPECT_FALSE(r.replay) << c.text.substr(0, 40);
        EXPECT_EQ(r.problem, c.problem) << c.text.substr(0, 40) << ": " << replay_code::describe(r.problem);
    }
    // The format number in the prefix still matches here; the refusal comes from the game version
    // carried inside the code.
    const replay_code::Reading other = replay_code::read(code, "0.2.0");
    EXPECT_EQ(other.problem, Problem::OtherVersion);
    EXPECT_EQ(other.version, "0.1.0") << "the refusal can name the version that made it";
}

// A code with a checksum that holds can still be made by hand: what it holds must be a run.
TEST(ReplayCode, RefusesEventsNoPlayLeaves) {
    // Only the events and the score differ from `sample()`, so the version matches and `encode`
    // makes a consistent code. The default score of 0 keeps the score rule from being the cause of
    // a refusal.
    auto with = [](std::vector<Replay::Event> events, int score = 0) {
        Replay r = sample();
        r.events = std::move(events);
        r.score = score;
        return replay_code::read(replay_code::encode(r), "0.1.0").problem;
    };
    // The control case: a tap, a loss and one point are accepted, so each refusal below comes from
    // what its own case changes.
    EXPECT_EQ(with({{10, Action::Tap}, {70, Action::Missed}}, 1), Problem::None);
    EXPECT_EQ(with({}), Problem::Damaged) << "no loss";
    EXPECT_EQ(with({{10, Action::Tap}}), Problem::Damaged) << "not lost";
    EXPECT_EQ(with({{10, Action::Continue}, {70, Action::Missed}}), Problem::Damaged) << "a continue before a loss";
    EXPECT_EQ(with({{10, Action::Missed}, {20, Action::Missed}}), Problem::Damaged) << "two losses without a continue";
    // Each continue here follows a loss, the frames rise and the run ends lost, which leaves the
    // second continue as the only thing to refuse.
    EXPECT_EQ(with({{10, Action::Tap},
                    {70, Action::Missed},
                    {80, Action::Continue},
                    {90, Action::Tap},
                    {95, Action::Missed},
                    {99, Action::Continue},
                    {120, Action::Hunted}}),
              Problem::Damaged)
        << "two continues";
    EXPECT_EQ(with({{10, Action::Tap}, {70, Action::Missed}}, 5), Problem::Damaged) << "more points than catches";
    EXPECT_EQ(with({{10, Action::Tap}, {replay_code::kMostFrames + 1, Action::Missed}}), Problem::Damaged)
        << "longer than a day of play";
    // The reader is given the same odd text, so the two versions agree and the answer is
    // `Damaged`, not `OtherVersion`: the text of the version is itself checked.
    Replay badVersion = sample();
    badVersion.gameVersion = "0.1 .0";
    EXPECT_EQ(replay_code::read(replay_code::encode(badVersion), "0.1 .0").problem, Problem::Damaged);
}

}  // namespace

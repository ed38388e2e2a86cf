// The web page's address as options: what a link may set and what it may not.
#include "app/address_settings.h"

#include <gtest/gtest.h>

#include "app/launch.h"
#include "platform/log.h"

namespace simit::app {
namespace {

// Each pair splits at its first '=', so set=k2=v2 keeps the second one in the value. The empty
// piece inside && yields no pair, which is why the count is 6, and c without '=' gets an empty
// value.
TEST(AddressSettingsTest, QueryIsDecodedInOrderWithRepeats) {
    const auto q = parseQuery("?a=1&b=x%20y+z&&c&set=k%3Dv&set=k2=v2&bad=%zz%4");
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0], (std::pair<std::string, std::string>{"a", "1"}));
    EXPECT_EQ(q[1], (std::pair<std::string, std::string>{"b", "x y z"}));
    EXPECT_EQ(q[2], (std::pair<std::string, std::string>{"c", ""}));
    EXPECT_EQ(q[3], (std::pair<std::string, std::string>{"set", "k=v"}));
    EXPECT_EQ(q[4], (std::pair<std::string, std::string>{"set", "k2=v2"}));
    EXPECT_EQ(q[5], (std::pair<std::string, std::string>{"bad", "%zz%4"}));  // a stray '%' stays
    EXPECT_TRUE(parseQuery("").empty());
    EXPECT_TRUE(parseQuery("?").empty());
}

TEST(AddressSettingsTest, BotOptionsAndSeedComeFromTheAddress) {
    LogCapture log;
    const Options o =
        applyAddress("?bot=1&runs=3&seed=7&bot-miss-after=4&bot-decline-continue=yes&mute=1&utm_source=x");
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.runs, 3);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.botMissAfter, 4);
    EXPECT_TRUE(o.botDeclineContinue);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);  // a parameter that is not ours is left alone
    const Options more =
        applyAddress("?bot=1&headless=1&bot-reaction=2.5&bot-trace=1&table=2027-01-05&replay=SIMIT-1-abc");
    EXPECT_TRUE(more.headless && more.botTrace);
    EXPECT_EQ(more.botReactionFrames, 2.5f);
    // The date is held as days since 1970-01-01: 57 years of 365 days make 20805, 14 leap days
    // bring it to 20819 for 1 January 2027, and 4 more days give 20823.
    EXPECT_EQ(more.botTableDay, 20823);
    EXPECT_EQ(more.replay, "SIMIT-1-abc") << "kept as given: the menu reads it within its caps";
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(seedFromAddress("?runs=2&seed=42"), 42u);
    // A minus sign gives no seed at all, rather than wrapping round to a huge unsigned number.
    EXPECT_FALSE(seedFromAddress("?seed=-1").has_value());
}

// A crafted link must not point a player's game at another server or other ads, nor where its
// shared replays lead.
TEST(AddressSettingsTest, ALinkCannotSetWhatSendsThePlayerElsewhere) {
    // some.new.key is a key that no setting uses here: it must be refused like the others, so
    // links are held to what is allowed and not merely kept from what is forbidden.
    const struct {
        const char* key;
    } refused[] = {{"catalogue.base_url"},   {"catalogue.ca_file"},    {"store.android_web_prefix"},
                   {"store.ios_web_prefix"}, {"ads.google.banner_id"}, {"ads.google.reward_id"},
                   {"ads.vuno.game_id"},     {"http.max_body_bytes"},  {"some.new.key"},
                   {"replay.web_address"},   {"feel.vibration"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.key);
        // The value without the link is read first, with "(unset)" as the fallback, so keys with
        // and without a default go through the same comparison.
        const std::string before = Settings().get(c.key, "(unset)");
        LogCapture log;
        // The refusal must not fail the launch: value() is taken straight away, and the player's
        // game starts with the setting as it was.
        const Launch l = readLaunch(applyAddress(std::string("?set=") + c.key + "=https%3A%2F%2Fevil.example")).value();
        EXPECT_EQ(l.settings.get(c.key, "(unset)"), before);
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, std::string("may not set ") + c.key));
    }
}

TEST(AddressSettingsTest, AllowedSettingsApplyAndTheRestGoesOnAfterABadOne) {
    LogCapture log;
    const Options o = applyAddress(
        "?set=catalogue.base_url=http://x&set=nokey&runs=many&set=ads.simulated.force=fail&bot=1"
        "&set=language=tr");
    const Settings s = readLaunch(o).value().settings;
    EXPECT_EQ(s.get("ads.simulated.force"), "fail");
    EXPECT_EQ(s.get("language"), "tr");
    EXPECT_EQ(s.get("catalogue.base_url"), Settings().get("catalogue.base_url"));
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.runs, 1);
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "set=nokey is not 'key=value'"));
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "runs=many is not understood"));
    // The three are the refused catalogue.base_url, nokey without its '=', and runs=many, which
    // leaves runs at 1. They are counted before the next applyAddress adds its own warnings to the
    // same log.
    EXPECT_EQ(log.count(LogLevel::Warning), 3u);
    // A long value that is not understood is logged by its start only.
    applyAddress("?table=" + std::string(5000, '9') + "&bot-reaction=-1");
    // Of the 5000 nines the log shows 60 and then "...", so a link cannot flood it; the short -1
    // below is shown whole.
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "table=" + std::string(60, '9') + "... is not understood"));
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "bot-reaction=-1 is not understood"));
}

}  // namespace
}  // namespace simit::app

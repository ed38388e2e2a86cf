// Settings text read into the typed record: every key lands in its value,
// a value that does not parse is logged and leaves the setting as it was.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace simit::app {
namespace {

// One text sets every value in a single load, so a key that wrote into a neighbour's field would
// show up in the checks. Where the next test names a default, the value here differs from it, such
// as 1500 against 10000 or 256 against 512, so a key that was ignored fails too.
TEST(SettingsRecord, EveryKeyLandsInItsTypedValue) {
    const std::string file =
        "# a deployment\n"
        "catalogue.base_url = https://catalogue.example/v1\n"
        "catalogue.ca_file = /etc/simit/ca.pem\n"
        "store.android_web_prefix = https://play.example/\n"
        "store.ios_web_prefix = https://ios.example/\n"
        "ads.google.banner_id = pub/1\n"
        "ads.google.interstitial_id = pub/2\n"
        "ads.google.reward_id = pub/3\n"
        "ads.google.test_device_id = DEVICE\n"
        "ads.vuno.game_id = 7654321\n"
        "ads.simulated.delay = 0.25\n"
        "ads.simulated.fill = 0.5\n"
        "ads.simulated.force = fail\n"
        "http.connect_timeout_ms = 1500\n"
        "http.total_timeout_ms = 9000\n"
        "http.max_body_bytes = 1e6\n"
        "http.max_redirects = 2\n"
        "http.redirects_leave_host = true\n"
        "images.max_side = 256\n"
        "language = tr\n";
    LogCapture log;
    Settings s;
    s.loadText(file, "deploy.txt");
    // A warning would mean an unknown key or a refused value. This one count covers the whole
    // text, including lines whose field is compared only further down.
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(s.catalogue.baseUrl, "https://catalogue.example/v1");
    // The prefix of a key does not say where its value lands: the CA file and the http limits sit
    // in the http record inside catalogue, and so do the store prefixes in catalogue itself.
    EXPECT_EQ(s.catalogue.http.caFile, "/etc/simit/ca.pem");
    EXPECT_EQ(s.catalogue.androidWebPrefix, "https://play.example/");
    EXPECT_EQ(s.catalogue.iosWebPrefix, "https://ios.example/");
    EXPECT_EQ(s.ads.bannerId, "pub/1");
    EXPECT_EQ(s.ads.interstitialId, "pub/2");
    EXPECT_EQ(s.ads.rewardId, "pub/3");
    EXPECT_EQ(s.ads.testDeviceId, "DEVICE");
    EXPECT_EQ(s.ads.gameIdVuno, "7654321");
    // Both fractions are powers of two and have exact float values, so rounding plays no part in
    // these two comparisons.
    EXPECT_FLOAT_EQ(s.simulatedAds.delay_s, 0.25f);
    EXPECT_FLOAT_EQ(s.simulatedAds.fill, 0.5f);
    // The word "fail" selects Never; the last case of the next test shows that Random is what the
    // setting holds when left alone.
    EXPECT_EQ(s.simulatedAds.force, ads::Fill::Never);
    EXPECT_EQ(s.catalogue.http.connectTimeout_ms, 1500);
    EXPECT_EQ(s.catalogue.http.totalTimeout_ms, 9000);
    // Exponent form is accepted for a whole-number setting: 1e6 is stored as 1000000, and get()
    // below shows the plain digits, not the text of the file.
    EXPECT_EQ(s.catalogue.http.maxBodyBytes, 1000000u);
    EXPECT_EQ(s.catalogue.http.maxRedirects, 2);
    EXPECT_TRUE(s.catalogue.http.redirectsLeaveHost);
    EXPECT_EQ(s.catalogue.maxImageSide, 256);
    EXPECT_EQ(s.language, "tr");
    // Shown back as settings text.
    EXPECT_EQ(s.get("http.max_body_bytes"), "1000000");
    // get() turns the enum back into the word the file uses, so its result can be read in again as
    // settings text.
    EXPECT_EQ(s.get("ads.simulated.force"), "fail");
}

// Each case loads one bad line and one good line into fresh settings, then checks three things:
// the warning, the value it says is kept, and the field itself.
TEST(SettingsRecord, AValueThatDoesNotParseIsLoggedAndLeavesTheSetting) {
    struct Case {
        std::string line;
        // Matched as a part of the logged line, so a case may stop before the bounds, as "is not a
        // number from " does, where the bounds are not its subject.
        std::string warning;  // the start of the line's warning
        // Also matched as a beginning: "0." accepts whichever fraction is the default fill, and an
        // empty text only asks that "; using " is there.
        std::string keeps;    // the value it says is kept
        // The fields have different types, so each case brings its own comparison instead of an
        // expected value.
        std::function<bool(const Settings&)> unchanged;
    };
    // The lambdas below hold this by reference, so it has to be declared before the cases and
    // outlive them.
    const Settings defaults;
    // The cases cover separate ways to fail: no number at all (lots), a number outside the bounds
    // (-1, 1e9), one too large for the field (1e30), digits followed by letters (12px), nothing
    // after the equals sign, and a word outside a fixed set.
    const std::vector<Case> cases = {
        {"http.max_redirects = lots", "http.max_redirects = 'lots' is not a number from ", "5",
         [&](const Settings& s) { return s.catalogue.http.maxRedirects == defaults.catalogue.http.maxRedirects; }},
        {"http.max_body_bytes = -1", "http.max_body_bytes = '-1' is not a number from 1 to 1073741824", "16777216",
         [&](const Settings& s) { return s.catalogue.http.maxBodyBytes == defaults.catalogue.http.maxBodyBytes; }},
        // Numbers the field could hold, but which would make the game wait forever or refuse everything.
        {"http.max_redirects = 1e9", "http.max_redirects = '1e9' is not a number from 0 to 20", "5",
         [&](const Settings& s) { return s.catalogue.http.maxRedirects == defaults.catalogue.http.maxRedirects; }},
        {"http.connect_timeout_ms = -1", "http.connect_timeout_ms = '-1' is not a number from 1 to 600000", "10000",
         [&](const Settings& s) {
             // The lower bound is 1, so -1 is refused, and the default of 10000 ms stays.
             return s.catalogue.http.connectTimeout_ms == defaults.catalogue.http.connectTimeout_ms;
         }},
        {"http.total_timeout_ms = 0", "http.total_timeout_ms = '0' is not a number from 1 to 3600000", "30000",
         [&](const Settings& s) {
             // Zero lies just under the lower bound of 1 ms and is refused like any other number
             // outside the range.
             return s.catalogue.http.totalTimeout_ms == defaults.catalogue.http.totalTimeout_ms;
         }},
        {"images.max_side = 0", "images.max_side = '0' is not a number from 16 to 4096", "512",
         [&](const Settings& s) { return s.catalogue.maxImageSide == defaults.catalogue.maxImageSide; }},
        {"ads.simulated.fill = 2", "ads.simulated.fill = '2' is not a number from 0 to 1", "0.",
         [&](const Settings& s) { return s.simulatedAds.fill == defaults.simulatedAds.fill; }},
        {"http.redirects_leave_host = yes", "http.redirects_leave_host = 'yes' is not true or false", "false",
         [](const Settings& s) { return !s.catalogue.http.redirectsLeaveHost; }},
        {"http.max_redirects = 1e30", "http.max_redirects = '1e30' is not a number from ", "5",
         [&](const Settings& s) { return s.catalogue.http.maxRedirects == defaults.catalogue.http.maxRedirects; }},
        {"images.max_side = 12px", "images.max_side = '12px' is not a number from ", "512",
         [&](const Settings& s) { return s.catalogue.maxImageSide == defaults.catalogue.maxImageSide; }},
        {"ads.simulated.delay =", "ads.simulated.delay = '' is not a number", "2",
         [&](const Settings& s) { return s.simulatedAds.delay_s == defaults.simulatedAds.delay_s; }},
        {"ads.simulated.force = sometimes", "ads.simulated.force = 'sometimes' is not fill, fail or empty", "",
         [](const Settings& s) { return s.simulatedAds.force == ads::Fill::Random; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case keeps a warning of an earlier case from satisfying this one;
        // several cases share the same key.
        LogCapture log;
        Settings s;
        // The good second line shows that a refused value ends only its own line and not the
        // reading of the file.
        s.loadText(c.line + "\nads.vuno.game_id = 42\n", "deploy.txt");
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, c.warning));
        EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "; using " + c.keeps));
        EXPECT_TRUE(c.unchanged(s));
        EXPECT_EQ(s.ads.gameIdVuno, "42") << "the lines after it are read";
    }
}

}  // namespace
}  // namespace simit::app

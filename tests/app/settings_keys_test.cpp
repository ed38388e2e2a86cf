// Every settings key is documented, and a typo in a settings file is caught:
// --help-settings shows each key the table holds with its type, its default
// and a line on what it does; a file's unknown key is kept with a warning that
// names the line and the nearest known key, as --set's is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/log.h"

namespace simit::app {
namespace {

TEST(SettingsKeys, TheHelpShowsEveryKeyWithItsTypeDefaultAndMeaning) {
    const std::string help = Settings::help();
    const std::vector<Settings::KeyInfo> keys = Settings::keyInfo();
    ASSERT_FALSE(keys.empty());
    for (const Settings::KeyInfo& k : keys) {
        SCOPED_TRACE(k.name);
        const auto at = help.find("\n  " + k.name + "\n");
        ASSERT_NE(at, std::string::npos);
        const std::string entry = help.substr(at, help.find("\n\n", at + 1) - at);
        EXPECT_NE(entry.find(k.wants + "; default: "), std::string::npos) << entry;
        EXPECT_NE(entry.find(k.defaultValue.empty() ? std::string("default: empty") : "'" + k.defaultValue + "'"),
                  std::string::npos)
            << entry;
        EXPECT_EQ(entry.find("(no description)"), std::string::npos) << "a key without its line";
    }
    // What the defaults are, as a deployment reads them.
    EXPECT_NE(help.find("  catalogue.base_url\n      text; default: empty\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  language\n      text; default: 'auto'\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  http.max_redirects\n      a number from "), std::string::npos) << help;
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        EXPECT_LE(end - start, 100u) << help.substr(start, end - start);
    }
}

TEST(SettingsKeys, AnUnknownKeyInAFileIsKeptWithAWarningNamingTheNearestKey) {
    LogCapture log;
    Settings s;
    s.loadText("language = tr\n\n# the address\ncatalouge.base_url = https://c.example\nads.vuno.game_id = 9\n",
               "deploy.txt");
    std::vector<std::string> warnings;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "Settings file deploy.txt line 4: catalouge.base_url: there is no such setting (did you mean "
              "catalogue.base_url?); it is kept but nothing reads it");
    EXPECT_EQ(s.get("catalouge.base_url"), "https://c.example") << "kept";
    EXPECT_EQ(s.catalogue.baseUrl, "") << "and not taken for the known key";
    EXPECT_EQ(s.language, "tr");
    EXPECT_EQ(s.ads.gameIdVuno, "9") << "the lines after it are read";
}

}  // namespace
}  // namespace simit::app

// The game's texts: the language setting read against the system's locale,
// and every text present in both languages.
#include "services/game_texts.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

#include <string>
#include <vector>

namespace {

TEST(GameTexts, TheLanguageSettingAndTheLocaleChooseTheLanguage) {
    struct Case {
        std::string setting, locale;
        // Empty when the setting is not one of the accepted words.
        std::optional<TextLanguage> chosen;
    };
    // With "auto" the language part of the locale decides, in either case and with either
    // separator. It must match whole: "trk" begins with "tr" but gives English. An explicit "en"
    // or "tr" overrides the locale. The setting itself is case-sensitive, so "TR" is rejected
    // although a locale may be written that way.
    const std::vector<Case> cases = {
        {"auto", "tr_TR.UTF-8", TextLanguage::Turkish},
        {"auto", "tr-TR", TextLanguage::Turkish},
        {"auto", "tr", TextLanguage::Turkish},
        {"", "TR_tr", TextLanguage::Turkish},
        {"auto", "en_GB.UTF-8", TextLanguage::English},
        {"auto", "trk", TextLanguage::English},
        {"auto", "C", TextLanguage::English},
        {"auto", "", TextLanguage::English},
        {"en", "tr_TR.UTF-8", TextLanguage::English},
        {"tr", "en_US.UTF-8", TextLanguage::Turkish},
        {"fr", "fr_FR", std::nullopt},
        {"TR", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + " / " + c.locale);
        EXPECT_EQ(GameTexts::fromSetting(c.setting, c.locale), c.chosen);
    }
}

TEST(GameTexts, EveryTextHasBothLanguagesAndThePlaceHoldersAreFilled) {
    simit::Engine engine;  // the language is the game's
    // Relies on the values running from 0 without gaps and on ProgressNotKept being the last. A
    // text added after it would go unchecked until this bound is moved.
    for (int i = 0; i <= static_cast<int>(GameText::ProgressNotKept); ++i) {
        SCOPED_TRACE(i);
        GameTexts::setLanguage(TextLanguage::English);
        const std::string english = GameTexts::get(static_cast<GameText>(i));
        GameTexts::setLanguage(TextLanguage::Turkish);
        const std::string turkish = GameTexts::get(static_cast<GameText>(i));
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(turkish.empty());
        // Either both languages have a place holder or neither has, so a value passed to format()
        // is not lost in one of them.
        EXPECT_EQ(english.find("{}") != std::string::npos, turkish.find("{}") != std::string::npos);
    }
    GameTexts::setLanguage(TextLanguage::Turkish);
    EXPECT_EQ(GameTexts::format(GameText::Best, 12), "En iyi: 12");
    EXPECT_EQ(GameTexts::languageCode(), "tr");
    GameTexts::setLanguage(TextLanguage::English);
    EXPECT_EQ(GameTexts::format(GameText::Best, 12), "Best: 12");
    // Zero is printed like any other number.
    EXPECT_EQ(GameTexts::format(GameText::Score, 0), "Score: 0");
    EXPECT_EQ(GameTexts::languageCode(), "en");
}

}  // namespace

// Entries, language texts, the share text, the week id and the names made
// from downloaded data.
#include <gtest/gtest.h>

#include <cstdlib>

#include "catalogue/catalogue_config.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/language_support.h"
#include "catalogue/pexa_game_data.h"
#include "catalogue/week_id.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace PG = Pexa::GameList;
using PG::LANGUAGE;
using T = PG::LanguageSupport::TEXT;

namespace {

// Owns an engine although the tests do not name it, because the current language and the catalogue
// configuration they set belong to the running game.
class EntryTest : public ::testing::Test {
protected:
    simit::Engine engine;  // the language and the store prefixes are the game's
    // Has texts for en, tr and fr but none for it or az, so the tests can reach both a direct hit
    // and the English fallback.
    static PG::PexaGameData entry() {
        PG::PexaGameData e("tea", "market://details?id=com.pexa.tea", "itms-apps://itunes.apple.com/app/id42", 3, 7);
        e.addDetail("en", "Tea Time", "Pour tea.");
        e.addDetail("tr", "\u00C7ay Saati", "\u00C7ay d\u00F6k.");
        e.addDetail("fr", "L'heure du th\u00E9", "Versez.");
        return e;
    }
};

// A language gives its lower-case code, which file names and requests use, while a text key gives
// the name of its enumerator.
TEST(EnumsHelperExtension, GivesTheCodeOrTheName) {
    EXPECT_EQ(PG::EnumsHelperExtension::ToDescription(LANGUAGE::AZ), "az");
    EXPECT_EQ(PG::EnumsHelperExtension::ToDescription(LANGUAGE::NONE), "none");
    EXPECT_EQ(PG::EnumsHelperExtension::ToDescription(T::TITLE_GAME_LIST), "TITLE_GAME_LIST");
}

TEST(LanguageSupport, FirstLookupReportsTheTwelveGapsOnce) {
    // The table is the game's: a new engine builds it at its first lookup.
    simit::Engine engine;
    // Has to exist before the first lookup, because that lookup builds the table and logs its
    // gaps.
    simit::LogCapture log;
    simit::log::setStderr(false);
    // One lookup reports the gaps of all keys, not only of the one asked for; the second lookup
    // must add no line.
    PG::LanguageSupport::text(T::BUTTON_NAME_SHARE);
    PG::LanguageSupport::text(T::TEXT_RATE_GAME);
    // Four keys times three languages make the twelve lines, with the languages running fastest.
    // Comparing whole lists checks the order as well as the count.
    std::vector<std::string> expected;
    for (const char* key : {"BUTTON_NAME_SHARE", "BUTTON_NAME_DOWNLOAD", "TITLE_GAME_LIST", "TEXT_RATE_GAME"})
        for (const char* lang : {"FR", "IT", "AZ"})
            expected.push_back(std::string("MISSING TEXT => ") + key + " - " + lang);
    std::vector<std::string> got;
    for (const auto& l : log.lines())
        if (l.level == simit::LogLevel::Info) got.push_back(l.text);
    EXPECT_EQ(got, expected);
}

// FR and AZ have gaps in the table and NONE is no language at all; all three must give the English
// text, not an empty one.
TEST(LanguageSupport, TextsPerLanguageWithEnglishForTheRest) {
    struct Case {
        LANGUAGE lang;
        T key;
        const char* text;
    };
    const Case cases[] = {
        {LANGUAGE::EN, T::BUTTON_NAME_SHARE, "SHARE"},
        {LANGUAGE::TR, T::BUTTON_NAME_SHARE, "PAYLA\u015E"},
        {LANGUAGE::TR, T::BUTTON_NAME_DOWNLOAD, "\u0130ND\u0130R"},
        {LANGUAGE::TR, T::TITLE_GAME_LIST, "D\u0130\u011EER OYUNLARIMIZ"},
        {LANGUAGE::TR, T::TEXT_RATE_GAME,
         "Oyunumuzu be\u011Fendiyseniz puan vermeyi ve d\u00FC\u015F\u00FCncelerinizi payla\u015Fmay\u0131 l\u00FCtfen "
         "unutmay\u0131n."},
        {LANGUAGE::FR, T::TITLE_GAME_LIST, "OUR OTHER GAMES"},
        {LANGUAGE::AZ, T::BUTTON_NAME_DOWNLOAD, "DOWNLOAD"},
        {LANGUAGE::NONE, T::TEXT_RATE_GAME,
         "Please do not forget to rate our game and share your thoughts if you liked it."},
    };
    simit::Engine engine;
    // Takes in the lines about missing texts that the first lookup in this new engine logs.
    simit::LogCapture quiet;
    for (const Case& c : cases) {
        PG::LanguageSupport::SetLanguage(c.lang);
        EXPECT_EQ(PG::LanguageSupport::text(c.key), c.text) << PG::enumName(c.lang) << " " << PG::enumName(c.key);
    }
}

TEST_F(EntryTest, NameAndDetailFollowTheLanguageWithEnglishFallback) {
    // Made once, before the language changes: the entry must look up its text at each call and not
    // settle on a language when it is built.
    const PG::PexaGameData e = entry();
    // IT is a known language that this entry has no text for, and NONE has no text anywhere; both
    // end at "Tea Time".
    const std::pair<LANGUAGE, const char*> cases[] = {
        {LANGUAGE::EN, "Tea Time"}, {LANGUAGE::TR, "\u00C7ay Saati"}, {LANGUAGE::FR, "L'heure du th\u00E9"},
        {LANGUAGE::IT, "Tea Time"}, {LANGUAGE::NONE, "Tea Time"},
    };
    for (const auto& [lang, name] : cases) {
        PG::LanguageSupport::currentLang() = lang;
        EXPECT_EQ(e.name(), name) << PG::enumName(lang);
    }
    PG::LanguageSupport::currentLang() = LANGUAGE::TR;
    EXPECT_EQ(e.detail(), "\u00C7ay d\u00F6k.");
}

// Adding a language again overwrites its texts but keeps its position, so "en" stays first instead
// of moving behind "fr".
TEST_F(EntryTest, ASecondDetailReplacesTheFirstInItsPlace) {
    PG::PexaGameData e = entry();
    e.addDetail("en", "Tea Time 2", "Pour more.");
    std::vector<std::string> order;
    for (const auto& [code, d] : e.info) order.push_back(code);
    EXPECT_EQ(order, (std::vector<std::string>{"en", "tr", "fr"}));
    EXPECT_EQ(e.name(), "Tea Time 2");
}

TEST_F(EntryTest, ShareTextHasTwoLinesJoinedByCrLf) {
    PG::setCatalogueConfig({.androidWebPrefix = "https://play.example/store/apps/", .iosWebPrefix = "https://apps."});
    struct Case {
        const char* android;
        const char* ios;
        const char* text;
    };
    const Case cases[] = {
        {"market://details?id=com.pexa.tea", "itms-apps://itunes.apple.com/app/id42",
         "iOS: https://apps.itunes.apple.com/app/id42\r\nAndroid: https://play.example/store/apps/details?id=com.pexa.tea"},
        {"market://details?id==x==y", "", "iOS: \r\nAndroid: https://play.example/store/apps/details?id=x=y"},
        {"", "", "iOS: \r\nAndroid: "},
        {"MARKET://x", "itms-apps://a itms-apps://b", "iOS: https://apps.a https://apps.b\r\nAndroid: MARKET://x"},
    };
    for (const Case& c : cases) {
        const PG::PexaGameData e("g", c.android, c.ios, 0, 0);
        EXPECT_EQ(e.shareLink(), c.text);
        // The rewriting is for sharing only; the market link comes back exactly as it was given.
        EXPECT_EQ(e.marketLink(), c.android);
    }
}

// A week is 604800 seconds counted from 1970-01-01, which was a Thursday. 2818 times 604800 is
// 1704326400, so one second less is still week 2817. Before 1970 the division cuts toward zero:
// -604801 gives -1, where rounding down would give -2.
TEST(WeekId, BeginsOnThursdaysAndGoesOnPast2038) {
    const std::pair<double, std::int32_t> cases[] = {
        {0, 0},
        {1704326399.0, 2817},       // 2024-01-03 23:59:59 UTC, a Wednesday
        {1704326399.999, 2817},     // the fraction is cut off
        {1704326400.0, 2818},       // Thursday 00:00:00
        {2147483647.0, 3550},       // 2038-01-19 03:14:07, the last second a 32-bit count holds
        {2147483648.0, 3550},       // one second later: still that week
        {2147644800.0, 3551},       // Thursday 2038-01-21 00:00:00: the next week
        {4102444800.0, 6783},       // 2100-01-01
        {1e12, 1653439},
        {1e30, 2147483647},         // past any clock: clamped
        {-604801.0, -1},            // before 1970: toward zero
    };
    for (const auto& [seconds, week] : cases) EXPECT_EQ(PG::weekIdAt(seconds), week) << seconds;
}

// The function returns a reason to refuse a name, so an empty result means that the name can be
// used. Letters outside ASCII are allowed.
TEST(CatalogueNames, OrdinaryNamesKeepTheirFileAndRequest) {
    EXPECT_FALSE(PG::unsafeNameReason("5f0c1e2a9b"));
    EXPECT_FALSE(PG::unsafeNameReason("simit-2_tea.v2"));
    EXPECT_FALSE(PG::unsafeNameReason("\u00E7ay"));
    // Id and language code are joined by an underscore here, and storedName() in the next test
    // takes the same form apart again.
    EXPECT_EQ(PG::picturePath("/d/images", "5f0c", "en"), "/d/images/5f0c_en.png");
    EXPECT_EQ(PG::pictureUrl("https://h/p", "5f0c", "tr"), "https://h/p/image?_id=5f0c&lang=tr");
}

// A file counts as the catalogue's own only if it has a non-empty, acceptable id, a known language
// code and one of the two endings. Files such as holiday_photo.png fail because "photo" is no
// code.
TEST(CatalogueNames, OnlyNamesTheCatalogueWritesAreKnownAsItsOwn) {
    using Kind = PG::StoredName::Kind;
    struct Case {
        const char* name;
        bool ours;
        const char* id = "";
        const char* lang = "";
        Kind kind = Kind::Picture;
    };
    const Case cases[] = {
        {"5f0c_en.png", true, "5f0c", "en"},
        {"simit-2_tea_tr.png", true, "simit-2_tea", "tr"},  // the last underscore parts the id from the code
        {"\u00E7ay_az.png", true, "\u00E7ay", "az"},
        {"5f0c_none.refused", true, "5f0c", "none", Kind::Refusal},
        {"5f0c_de.png", false},  // not one of the catalogue's codes
        {"holiday_photo.png", false},
        {"_en.png", false},
        {"5f0c_en.png.bak", false},
        {"5f0c_en.jpg", false},
        {".5f0c_en.png", false},
        {".5f0c_en.png.tmp-Ab3xZ9", false},
        {"a..b_en.png", false},
        {"5f0c.png", false},
        {".png", false},
    };
    for (const Case& c : cases) {
        const auto name = PG::storedName(c.name);
        // Fatal on a mismatch, since the lines after it read the parts of the name.
        ASSERT_EQ(name.has_value(), c.ours) << c.name;
        if (!name) continue;
        EXPECT_EQ(name->id, c.id) << c.name;
        EXPECT_EQ(name->lang, c.lang) << c.name;
        EXPECT_EQ(name->kind, c.kind) << c.name;
    }
}

TEST(CatalogueNames, UnsafeValuesAreRefused) {
    // Covers what could leave the folder (slashes, double dots), hide a file (a leading dot),
    // change the request's query (&, =, #, ?, %) and control characters, 0x7F among them.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", ".hidden", "a..b", "x&lang=tr", "a=b", "a#b", "a?b",
                            "50%", "tab\there", "nl\n", "del\x7F"})
        EXPECT_TRUE(PG::unsafeNameReason(bad)) << bad;
    // The length is given because a plain string would end at the zero byte, and the test would
    // then check only the ordinary name "nul".
    EXPECT_TRUE(PG::unsafeNameReason(std::string_view("nul\0x", 5)));
}

TEST(CatalogueNames, StoreLinksOpenOnlyWithTheGamesSchemes) {
    // Letter case in the scheme does not matter here, unlike in the rewriting for the share text.
    for (const char* ok : {"market://details?id=a", "itms-apps://itunes.apple.com/app/id1", "https://example.org/",
                           "HTTPS://example.org/"})
        EXPECT_TRUE(PG::isOpenableStoreLink(ok)) << ok;
    for (const char* bad : {"http://example.org/", "file:///etc/passwd", "javascript:alert(1)", "", "market",
                            "-market://x", "intent://x"})
        EXPECT_FALSE(PG::isOpenableStoreLink(bad)) << bad;
}

}  // namespace

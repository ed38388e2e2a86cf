/*
 * Looks up fixed interface texts by key and language, with English as the fallback. The current
 * language and the table share one per-engine record, so a new engine starts with NONE and no
 * table. text() is the way in: it has Init() build the table when there is none, then only reads
 * it. Changing the language rebuilds nothing, because one table holds the texts of all its
 * languages.
 */
#include "catalogue/language_support.h"

#include "platform/log.h"
#include "platform/per_engine.h"

namespace Pexa::GameList {

namespace {
struct LanguageState {
    LANGUAGE currentLang = LANGUAGE::NONE;
    std::unique_ptr<LanguageSupport::TextTable> textList;
};
}  // namespace

LANGUAGE& LanguageSupport::currentLang() { return simit::perEngine<LanguageState>().currentLang; }
std::unique_ptr<LanguageSupport::TextTable>& LanguageSupport::textList() { return simit::perEngine<LanguageState>().textList; }

std::string_view enumName(LanguageSupport::TEXT value) {
    using T = LanguageSupport::TEXT;
    // Without a default label, a compiler's switch warning can point at a TEXT value that has no
    // name here.
    switch (value) {
        case T::BUTTON_NAME_SHARE: return "BUTTON_NAME_SHARE";
        case T::BUTTON_NAME_DOWNLOAD: return "BUTTON_NAME_DOWNLOAD";
        case T::TITLE_GAME_LIST: return "TITLE_GAME_LIST";
        case T::TEXT_RATE_GAME: return "TEXT_RATE_GAME";
    }
    return "?";
}

// Needs an existing table, which is why Init() creates it first. A second text for the same key
// and language replaces the first.
void LanguageSupport::AddText(TEXT key, LANGUAGE language, std::string text) {
    (*textList())[key][language] = std::move(text);
}

void LanguageSupport::Init() {
    textList() = std::make_unique<TextTable>();
    AddText(TEXT::BUTTON_NAME_SHARE, LANGUAGE::EN, "SHARE");
    AddText(TEXT::BUTTON_NAME_SHARE, LANGUAGE::TR, "PAYLA\u015E");
    AddText(TEXT::BUTTON_NAME_DOWNLOAD, LANGUAGE::EN, "DOWNLOAD");
    AddText(TEXT::BUTTON_NAME_DOWNLOAD, LANGUAGE::TR, "\u0130ND\u0130R");
    AddText(TEXT::TITLE_GAME_LIST, LANGUAGE::EN, "OUR OTHER GAMES");
    AddText(TEXT::TITLE_GAME_LIST, LANGUAGE::TR, "D\u0130\u011EER OYUNLARIMIZ");
    AddText(TEXT::TEXT_RATE_GAME, LANGUAGE::EN,
            "Please do not forget to rate our game and share your thoughts if you liked it.");
    AddText(TEXT::TEXT_RATE_GAME, LANGUAGE::TR,
            "Oyunumuzu be\u011Fendiyseniz puan vermeyi ve d\u00FC\u015F\u00FCncelerinizi payla\u015Fmay\u0131 "
            "l\u00FCtfen unutmay\u0131n.");

    // Completeness report: every key in every real language.
    for (int k = 0; k <= static_cast<int>(TEXT::TEXT_RATE_GAME); ++k) {
        // The outer bound names the last TEXT value, so a key added after it is checked only if
        // the bound moves too. With four keys in EN and TR, the gaps in FR, IT and AZ give 4 x 3 =
        // 12 lines.
        const auto key = static_cast<TEXT>(k);
        for (int l = static_cast<int>(LANGUAGE::EN); l <= static_cast<int>(LANGUAGE::AZ); ++l) {
            const auto lang = static_cast<LANGUAGE>(l);
            const auto inner = textList()->find(key);
            if (inner == textList()->end() || inner->second.find(lang) == inner->second.end())
                simit::log::info("MISSING TEXT => {} - {}", enumName(key), enumName(lang));
        }
    }
}

std::string LanguageSupport::text(TEXT key) {
    if (!textList()) Init();
    const LANGUAGE lang = currentLang() == LANGUAGE::NONE ? LANGUAGE::EN : currentLang();
    const auto inner = textList()->find(key);
    if (inner == textList()->end()) return {};
    // find() rather than [] keeps a lookup from adding empty entries. With FR current,
    // BUTTON_NAME_SHARE finds no French text and gives "SHARE".
    if (auto t = inner->second.find(lang); t != inner->second.end()) return t->second;
    if (auto t = inner->second.find(LANGUAGE::EN); t != inner->second.end()) return t->second;
    return {};
}

}  // namespace Pexa::GameList

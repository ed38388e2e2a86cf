// LanguageSupport: the panels' fixed texts in each language, with English
// for any language that has none. The table is built on the first lookup,
// which also writes one "MISSING TEXT => KEY - LANG" info line per gap, and
// then lives as long as the game (the current engine). `currentLang` is the
// language the panels and the entries show; the panel list sets it when it
// opens. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/language.h"

namespace Pexa::GameList {

class LanguageSupport {
public:
    enum class TEXT { BUTTON_NAME_SHARE = 0, BUTTON_NAME_DOWNLOAD = 1, TITLE_GAME_LIST = 2, TEXT_RATE_GAME = 3 };

    using TextTable = std::map<TEXT, std::map<LANGUAGE, std::string>>;

    // The current engine's language; NONE in a new game.
    static LANGUAGE& currentLang();

    static void SetLanguage(LANGUAGE lang) { currentLang() = lang; }
    // The text for `key` in the current language (English for NONE and for gaps).
    static std::string text(TEXT key);

private:
    static void Init();
    static void AddText(TEXT key, LANGUAGE language, std::string text);

    static std::unique_ptr<TextTable>& textList();
};

std::string_view enumName(LanguageSupport::TEXT value);

}  // namespace Pexa::GameList

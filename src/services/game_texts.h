// The game's own on-screen texts in the player's language: a fixed table of
// English and Turkish versions, chosen once at start-up from the `language`
// setting (auto, en, tr; auto takes Turkish when the system's locale is
// Turkish, else English). The other-games panel is opened in the same
// language. The choice is the current engine's. Main thread; the table
// never changes while the game runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class GameText {
    Best,             // "Best: {}"
    Score,            // "Score: {}"
    Title,            // the game's name on the first screen
    ContinueTitle,
    ContinueInfo,
    ContinueAccept,
    ContinueReject,
    Advertisement,
    WatchToTheEnd,
    Rate,             // the other-games panel's rate button
    LinkCopied,       // a share put the texts on the clipboard
    Shared,
    ShareFailed,
    NotKnownYet,      // rate or share before the catalogue knows this game
    StorePageOpened,
    StorePageFailed,  // "...:\n{}": the address that could not be opened, on a line of its own
    ProgressNotKept,  // the data folder cannot be written
    PausedTitle,      // the pause shown when the player comes back to a run
    PausedHint,
    ProgressKeptIn,   // "... progress is kept in {}": no home folder, so the current folder holds it
};

enum class TextLanguage { English, Turkish };

namespace GameTexts {

void setLanguage(TextLanguage language);
TextLanguage language();
// The catalogue's code for the language ("en", "tr").
std::string_view languageCode();
// The text in the current language.
const std::string& get(GameText id);
// The text with `value` in its place holder ("Best: 12").
std::string format(GameText id, int value);
std::string format(GameText id, std::string_view value);

// The `language` setting read: auto (or empty) asks the locale; en and tr
// choose; anything else is nullopt (the caller warns and uses auto).
std::optional<TextLanguage> fromSetting(std::string_view setting, std::string_view systemLocale);

}  // namespace GameTexts

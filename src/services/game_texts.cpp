/*
 * Turns a text's id into the English or Turkish string to show, through one table indexed by the
 * enum's value. setLanguage stores the choice in per-engine state, and get, format and
 * languageCode read it afresh at each call, so a change shows in the next text asked for while
 * strings already built stay as they were. fromSetting stores nothing: its result takes effect
 * only once it is given to setLanguage.
 */
#include "services/game_texts.h"

#include <array>

#include "platform/per_engine.h"

namespace GameTexts {

namespace {

struct Entry {
    std::string english;
    std::string turkish;
};

// In the order of GameText.
const std::array<Entry, 20>& table() {
    static const std::array<Entry, 20> texts = {{
        {"Best: {}", "En iyi: {}"},
        {"Score: {}", "Skor: {}"},
        {"Simit", "Simit"},
        {"Continue?", "Devam?"},
        {"Watch a short video and go on from here, once per run.",
         "Kısa bir video izle ve buradan devam et; her oyunda bir kez."},
        {"Continue", "Devam"},
        {"No thanks", "Vazgeç"},
        {"Advertisement", "Reklam"},
        {"Watch to the end for your reward", "Ödül için sonuna kadar izle"},
        {"RATE", "PUAN VER"},
        {"Link copied to the clipboard", "Bağlantı panoya kopyalandı"},
        {"Shared", "Paylaşıldı"},
        {"Could not share", "Paylaşılamadı"},
        {"The store page is not known yet", "Mağaza sayfası henüz bilinmiyor"},
        {"Opening the store page", "Mağaza sayfası açılıyor"},
        {"Could not open the store page:\n{}", "Mağaza sayfası açılamadı:\n{}"},
        {"Progress cannot be saved here: it will not be kept", "İlerleme buraya kaydedilemiyor: saklanmayacak"},
        {"Paused", "Duraklatıldı"},
        {"Tap or press a key to go on", "Devam etmek için dokun ya da bir tuşa bas"},
        {"No home folder is set: progress is kept in {}", "Ev klasörü tanımlı değil: ilerleme şurada saklanıyor: {}"},
    }};
    return texts;
}

// Ties the enum's last value to the array's size of 20. It cannot see two rows swapped, nor a
// missing row, which the array fills with empty strings, so a new text goes at the same place in
// both lists.
static_assert(static_cast<int>(GameText::ProgressKeptIn) + 1 == 20, "one table entry per text");

// The language the current engine's game speaks.
struct ChosenLanguage {
    TextLanguage language = TextLanguage::English;
};

}  // namespace

void setLanguage(TextLanguage language) { simit::perEngine<ChosenLanguage>().language = language; }
TextLanguage language() { return simit::perEngine<ChosenLanguage>().language; }
std::string_view languageCode() { return language() == TextLanguage::Turkish ? "tr" : "en"; }

const std::string& get(GameText id) {
    const Entry& e = table()[static_cast<std::size_t>(id)];
    return language() == TextLanguage::Turkish ? e.turkish : e.english;
}

std::string format(GameText id, int value) { return format(id, std::string_view(std::to_string(value))); }

std::string format(GameText id, std::string_view value) {
    std::string s = get(id);
    // Only the first {} is filled, and in a copy, so the table stays as it is: Score with 12 gives
    // "Skor: 12" in Turkish. A text without {} comes back unchanged.
    if (const auto at = s.find("{}"); at != std::string::npos) s.replace(at, 2, value);
    return s;
}

std::optional<TextLanguage> fromSetting(std::string_view setting, std::string_view locale) {
    if (setting == "en") return TextLanguage::English;
    if (setting == "tr") return TextLanguage::Turkish;
    if (!setting.empty() && setting != "auto") return std::nullopt;
    // "tr", "tr_TR.UTF-8", "tr-TR": the language part is the first two letters, case aside.
    const bool turkish = locale.size() >= 2 && (locale[0] == 't' || locale[0] == 'T') &&
                         (locale[1] == 'r' || locale[1] == 'R') &&
                         (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' ||
                          locale[2] == '@');
    // tr_TR passes with '_' in third place, while trv fails there and gives English, as does an
    // empty locale.
    return turkish ? TextLanguage::Turkish : TextLanguage::English;
}

}  // namespace GameTexts

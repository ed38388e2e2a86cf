/*
 * Picks an entry's texts for the current language and composes its share text and log line. name()
 * and detail() both go through current(), so they fall back to English together and are empty when
 * neither language is there.
 */
#include "catalogue/pexa_game_data.h"

#include <fmt/format.h>

#include "catalogue/catalogue_config.h"
#include "catalogue/language_support.h"

namespace Pexa::GameList {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at the same position again and again, and the loop would not
    // end.
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // The search goes on behind each hit and does not look at replaced text again: turning "=="
    // into "=" makes "===" into "==".
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos, std::string::npos);
    return out;
}

const PexaGameData::PexaGameDetail* PexaGameData::current() const {
    const std::string code = EnumsHelperExtension::ToDescription(LanguageSupport::currentLang());
    if (const auto* d = info.find(code)) return d;
    return info.find("en");
}

std::string PexaGameData::name() const {
    const auto* d = current();
    return d ? d->name : std::string();
}

std::string PexaGameData::detail() const {
    const auto* d = current();
    return d ? d->detail : std::string();
}

std::string PexaGameData::shareLink() const {
    const auto& config = catalogueConfig();
    const std::string iosPart = replaceAll(ios, "itms-apps://", config.iosWebPrefix);
    // The prefix goes in first, so "==" is shortened across the whole link, prefix included.
    const std::string androidPart =
        replaceAll(replaceAll(android, "market://", config.androidWebPrefix), "==", "=");
    return fmt::format("iOS: {}\r\nAndroid: {}", iosPart, androidPart);
}

std::string PexaGameData::logText() const {
    // Doubled braces print as single ones in fmt.
    return fmt::format("PexaGameData {{ _id: {}, android: {}, ios: {}, rowid: {}, version: {}, languages: {} }}", _id,
                       android, ios, rowid, version, info.size());
}

}  // namespace Pexa::GameList

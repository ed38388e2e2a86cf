/*
 * Turns catalogue ids and language codes into picture file names and request addresses, reads such
 * file names back, and tests store links. The functions share no state. The checks stand apart
 * from the builders: picturePath and refusalPath join whatever they are given, so a caller has to
 * ask unsafeNameReason, and pictureNameTooLong for the length, first. storedName is the way back
 * from the file names of both paths and applies unsafeNameReason itself.
 */
#include "catalogue/catalogue_names.h"

#include <fmt/format.h>

#include "catalogue/language.h"
#include "platform/files.h"
#include "platform/http.h"

namespace Pexa::GameList {

std::optional<std::string> unsafeNameReason(std::string_view value) {
    if (!value.empty() && value.front() == '.') return "it begins with a dot";
    if (value.find("..") != std::string_view::npos) return "it holds \"..\"";
    for (const char ch : value) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20; the cast keeps ids with accented letters acceptable.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return fmt::format("it holds the control character 0x{:02X}", c);
        if (ch == '/' || ch == '\\') return "it holds a path separator";
        if (ch == '&' || ch == '=' || ch == '#' || ch == '?' || ch == '%')
            return fmt::format("it holds '{}'", ch);
    }
    return std::nullopt;
}

std::optional<std::string> pictureNameTooLong(std::string_view id, std::string_view lang) {
    const std::size_t length = id.size() + 1 + lang.size() + 4;  // "{id}_{lang}.png", in bytes
    if (length <= simit::files::kLongestAtomicName) return std::nullopt;
    return fmt::format("its picture's file name would be {} bytes, over the {} a stored file's name may hold", length,
                       simit::files::kLongestAtomicName);
}

std::string picturePath(std::string_view folder, std::string_view id, std::string_view lang) {
    return simit::files::join(folder, fmt::format("{}_{}.png", id, lang));
}

std::string refusalPath(std::string_view folder, std::string_view id, std::string_view lang) {
    return simit::files::join(folder, fmt::format("{}_{}.refused", id, lang));
}

std::optional<StoredName> storedName(std::string_view fileName) {
    StoredName name;
    std::string_view stem;
    for (const auto& [tail, kind] : {std::pair{std::string_view(".png"), StoredName::Kind::Picture},
                                     std::pair{std::string_view(".refused"), StoredName::Kind::Refusal}}) {
        // A bare ".png" is not longer than its tail, so it leaves stem empty and is turned away
        // below.
        if (fileName.size() > tail.size() && fileName.ends_with(tail)) {
            stem = fileName.substr(0, fileName.size() - tail.size());
            name.kind = kind;
        }
    }
    // The last underscore parts id from code, because an id may hold underscores itself:
    // "my_game_en" has its last one at 7, giving "my_game" and "en".
    const std::size_t underscore = stem.rfind('_');
    if (stem.empty() || underscore == std::string_view::npos || underscore == 0) return std::nullopt;
    const std::string_view id = stem.substr(0, underscore), lang = stem.substr(underscore + 1);
    bool knownCode = false;
    for (const LANGUAGE l : {LANGUAGE::NONE, LANGUAGE::EN, LANGUAGE::TR, LANGUAGE::FR, LANGUAGE::IT, LANGUAGE::AZ})
        knownCode = knownCode || describe(l) == lang;
    if (!knownCode || unsafeNameReason(id)) return std::nullopt;
    name.id = std::string(id);
    name.lang = std::string(lang);
    return name;
}

std::string pictureUrl(std::string_view baseUrl, std::string_view id, std::string_view lang) {
    return fmt::format("{}/image?_id={}&lang={}", baseUrl, simit::urlEncode(id), simit::urlEncode(lang));
}

bool isOpenableStoreLink(std::string_view link) {
    const auto colon = link.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (const char ch : link.substr(0, colon + 1))
        scheme += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    return scheme == "market:" || scheme == "itms-apps:" || scheme == "https:";
}

}  // namespace Pexa::GameList

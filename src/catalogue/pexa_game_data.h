// PexaGameData: one catalogue entry, with its texts per language and the
// store and share links derived from its stored links. Entries are built by
// the catalogue while it reads a download or the cache and are not changed
// afterwards; they are shared (panels and the menu hold the same entry).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/ordered_map.h"

namespace Pexa::GameList {

class PexaGameData {
public:
    class PexaGameDetail {
    public:
        PexaGameDetail(std::string name_, std::string detail_) : name(std::move(name_)), detail(std::move(detail_)) {}
        std::string name;
        std::string detail;
    };

    PexaGameData(std::string id, std::string android_, std::string ios_, std::int32_t rowid_, std::int32_t version_)
        : _id(std::move(id)), android(std::move(android_)), ios(std::move(ios_)), rowid(rowid_), version(version_) {}

    std::string _id;
    std::string android;  // "market://..."
    std::string ios;      // "itms-apps://..."
    std::int32_t rowid = 0;
    std::int32_t version = 0;
    OrderedMap<PexaGameDetail> info;  // language code -> texts, in the order they were added

    // Stores the texts for `lang`, replacing earlier ones for that code (which keeps its place).
    void addDetail(const std::string& lang, std::string name, std::string detail) {
        info.set(lang, PexaGameDetail(std::move(name), std::move(detail)));
    }

    // In the current language, else "en"; "" when the entry has neither.
    std::string name() const;
    std::string detail() const;
    std::string marketLink() const { return android; }
    // "iOS: <web link>\r\nAndroid: <web link>", from both store links and the configured prefixes.
    std::string shareLink() const;
    // A one-line description for the log.
    std::string logText() const;

private:
    const PexaGameDetail* current() const;
};

using GameDataPtr = std::shared_ptr<const PexaGameData>;

// Every non-overlapping occurrence of `from`, scanning left to right, replaced by `to`.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace Pexa::GameList

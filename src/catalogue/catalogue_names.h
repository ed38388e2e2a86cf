// Names made from downloaded data: the picture file "{id}_{lang}.png" and
// the picture request "/image?_id={id}&lang={lang}". An `_id` or a language
// code comes from the catalogue service, so before it becomes part of a file
// name it must be a plain name: not empty of meaning ("." or ".." parts), no
// path separator, no leading dot, no control character, none of & = # ? %.
// Such a value keeps exactly the file name it always had, and goes into the
// request percent-encoded; anything else is refused by the caller. Pure
// functions, any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Pexa::GameList {

// Empty when `value` may stand in a file name; else why not.
std::optional<std::string> unsafeNameReason(std::string_view value);

// Empty when "{id}_{lang}.png" fits in a file name that can be written
// whole (simit::files::kLongestAtomicName bytes); else why not.
std::optional<std::string> pictureNameTooLong(std::string_view id, std::string_view lang);

// "{id}_{lang}.png" inside `folder`.
std::string picturePath(std::string_view folder, std::string_view id, std::string_view lang);
// "{id}_{lang}.refused" inside `folder`: the note that this week's picture was refused.
std::string refusalPath(std::string_view folder, std::string_view id, std::string_view lang);

// A file name the catalogue itself writes in its picture folder: a picture
// or a refusal note of an id that may name a file, in one of the catalogue's
// language codes (the only codes a picture is asked for in). Anything else
// (another file, a name it could never have made) is nullopt.
struct StoredName {
    enum class Kind { Picture, Refusal };
    std::string id;
    std::string lang;
    Kind kind = Kind::Picture;
};
std::optional<StoredName> storedName(std::string_view fileName);
// The base address, then "/image?_id=...&lang=..." with both values percent-encoded.
std::string pictureUrl(std::string_view baseUrl, std::string_view id, std::string_view lang);

// True when a store link may be handed to the platform's opener: its scheme is
// "market:", "itms-apps:" or "https:" (compared without regard to case).
bool isOpenableStoreLink(std::string_view link);

}  // namespace Pexa::GameList

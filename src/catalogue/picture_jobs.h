// The heavy half of a picture request, run on the engine's image workers so
// that no frame waits for it: looking at what is stored for a picture (its
// file, read and decoded, or this week's note that it was refused), and
// decoding a picture reply, checking it, shrinking it to the card's size,
// encoding it anew as PNG and storing it, or noting that it was refused.
// These functions touch nothing but their arguments and the files they are
// given (no scene, no log): what went wrong comes back as an error for the
// main thread to log. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/picture_reply.h"

namespace Pexa::GameList {

// Where one picture is kept: its file, the note of its refusal, and the week.
struct PictureFiles {
    std::string picture;
    std::string refusalNote;
    std::int32_t weekId = 0;
    int drawSide = 0;  // the largest side a card draws
};

// A stored picture file's bytes (within the picture cap) decoded.
simit::Result<Picture> readStoredPicture(const std::string& path, int drawSide);

// What is stored: the picture (when a file is there, decoded or with why it
// cannot be used), or, when there is none, why it was refused this week.
struct StoredLook {
    std::optional<simit::Result<Picture>> picture;
    std::optional<std::string> refusedThisWeek;
};
StoredLook lookStored(const PictureFiles& files);

// Whether a refusal is the reply's own fault (over a cap, not a picture),
// and so worth remembering for the week, rather than this time's bad luck.
bool refusalLasts(const simit::Error& why);

// A reply's picture can be good while its file could not be stored: both are told.
struct StoredReply {
    simit::Result<Picture> picture;  // the texture (png is dropped once written)
    simit::Result<void> written;     // ok when the file (or the refusal's note) was stored
};
// A reply body decoded, shrunk, encoded as PNG and written to the picture's
// file (replacing it); a reply refused for its own fault is noted for the week.
StoredReply decodeAndStoreReply(const std::string& body, const PictureFiles& files);

}  // namespace Pexa::GameList

// The heavy half of a picture request, run on the engine's image workers so
// that no frame waits for it: reading and decoding a stored picture file, and
// decoding a picture reply, checking it, encoding it anew as PNG and storing
// it. These functions touch nothing but their arguments and the one file they
// are given (no scene, no log): what went wrong comes back as an error for
// the main thread to log. Any thread.
#pragma once

#include <string>

#include "catalogue/picture_reply.h"

namespace Pexa::GameList {

// A stored picture file: its bytes (within the picture cap) decoded.
simit::Result<Picture> readStoredPicture(const std::string& path, int maxSide);

// A reply's picture can be good while its file could not be stored: both are told.
struct StoredReply {
    simit::Result<Picture> picture;  // the texture (png is dropped once written)
    simit::Result<void> written;     // ok when the file was stored (or the picture was refused)
};
// A reply body decoded, encoded as PNG and written to `path` (replacing it).
StoredReply decodeAndStoreReply(const std::string& body, int maxSide, const std::string& path);

}  // namespace Pexa::GameList

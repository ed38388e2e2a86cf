/*
 * Joins file access to the picture decoder, so that one pool job does a whole read, or a whole
 * decode and store.
 */
#include "catalogue/picture_jobs.h"

#include "platform/files.h"

namespace Pexa::GameList {

simit::Result<Picture> readStoredPicture(const std::string& path, int maxSide) {
    const auto file = simit::files::readFile(path, simit::files::caps::kPicture);
    if (!file) return file.error();
    return decodePictureFile(*file, maxSide);
}

StoredReply decodeAndStoreReply(const std::string& body, int maxSide, const std::string& path) {
    StoredReply out{decodePictureReply(body, maxSide), {}};
    if (!out.picture) return out;
    out.written = simit::files::writeAtomic(path, out.picture->png);
    // Cleared only after the write, which needs these bytes; the caller uses just the texture.
    out.picture->png = {};
    return out;
}

}  // namespace Pexa::GameList

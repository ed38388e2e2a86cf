#include "catalogue/picture_jobs.h"

#include "platform/files.h"

namespace Pexa::GameList {

PictureResult readStoredPicture(const std::string& path, int maxSide) {
    simit::files::FileRead file = simit::files::readFile(path, simit::files::caps::kPicture);
    if (!file.ok()) {
        PictureResult result;
        result.error = file.error;
        return result;
    }
    return decodePictureFile(file.bytes, maxSide);
}

StoredReply decodeAndStoreReply(const std::string& body, int maxSide, const std::string& path) {
    StoredReply out;
    out.picture = decodePictureReply(body, maxSide);
    if (!out.picture.ok()) return out;
    std::string why;
    if (!simit::files::writeAtomic(path, out.picture.png, &why)) out.writeError = why;
    out.picture.png = {};
    return out;
}

}  // namespace Pexa::GameList

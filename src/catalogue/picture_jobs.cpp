#include "catalogue/picture_jobs.h"

#include "catalogue/picture_files.h"
#include "platform/files.h"

namespace Pexa::GameList {

simit::Result<Picture> readStoredPicture(const std::string& path, int drawSide) {
    const auto file = simit::files::readFile(path, simit::files::caps::kPicture);
    if (!file) return file.error();
    return decodePictureFile(*file, drawSide);
}

StoredLook lookStored(const PictureFiles& files) {
    StoredLook look;
    if (simit::files::exists(files.picture)) {
        look.picture = readStoredPicture(files.picture, files.drawSide);
        return look;
    }
    look.refusedThisWeek = refusedInWeek(files.refusalNote, files.weekId);
    return look;
}

bool refusalLasts(const simit::Error& why) {
    return why.code == simit::ErrorCode::Malformed || why.code == simit::ErrorCode::TooLarge;
}

StoredReply decodeAndStoreReply(const std::string& body, const PictureFiles& files) {
    StoredReply out{decodePictureReply(body, files.drawSide), {}};
    if (!out.picture) {
        if (refusalLasts(out.picture.error()))
            out.written = rememberRefusal(files.refusalNote, files.weekId, out.picture.message());
        return out;
    }
    out.written = simit::files::writeAtomic(files.picture, out.picture->png);
    out.picture->png = {};
    return out;
}

}  // namespace Pexa::GameList

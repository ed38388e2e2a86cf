/*
 * Tests for the file before decoding, so only a picture that is present but undecodable logs a
 * warning, and hands the decoded pixels to the new texture by move.
 */
#include "platform/texture_file.h"

#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"

namespace simit {

std::shared_ptr<Texture> loadTextureFile(const std::string& file) {
    if (!files::exists(file)) return nullptr;
    Result<PixelImage> r = decodeImageFile(file);
    if (!r) {
        log::warning("Cannot read the picture {}: {}", file, r.message());
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = file;
    t->width = r->width;
    t->height = r->height;
    t->rgba = std::move(r->rgba);
    return t;
}

}  // namespace simit

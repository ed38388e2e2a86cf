#include "platform/gl/png_file.h"

#include <cstdio>
#include <filesystem>

#include "platform/image.h"
#include "platform/log.h"

namespace simit {

bool writePngFile(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba) {
    PixelImage img;
    img.width = width;
    img.height = height;
    img.rgba = std::move(rgba);
    const auto png = encodePng(img);
    if (!png) {
        log::error("screenshot: {} could not be encoded: {}", path, png.message());
        return false;
    }
    // C's stdio rather than a file stream: the web build then carries no stream library.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out && std::fwrite(png->data(), 1, png->size(), out) == png->size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        log::error("screenshot: {} could not be written", path);
        return false;
    }
    return true;
}

std::shared_ptr<Texture> loadTextureFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;  // the resource store reports the missing path
    Result<PixelImage> r = decodeImageFile(file);
    if (!r) {
        log::warning("texture {} could not be read: {}", file, r.message());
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

#include "platform/gl/png_file.h"

#include <cstdio>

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

}  // namespace simit

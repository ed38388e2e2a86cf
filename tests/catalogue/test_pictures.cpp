/*
 * Builds the pictures and replies that the tests serve and reads stored pictures back: an encoded
 * PNG or JPEG goes through two base64 layers into a JSON reply, and what was saved from it is
 * decoded again into a few facts to compare.
 */
#include "test_pictures.h"

#include "platform/base64.h"
#include "platform/image.h"

// Declarations only: the definitions are compiled once, in the engine's image seam.
#include <stb/stb_image_write.h>

namespace catalogue_test {

std::vector<std::uint8_t> pngBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    simit::PixelImage image;
    image.width = width;
    image.height = height;
    // The cast comes first so that the whole product is computed as size_t and not as int.
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = 255;
    }
    return simit::encodePng(image).value();
}

std::vector<std::uint8_t> jpegBytes(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 128);
    std::vector<std::uint8_t> out;
    // The writer hands over its output in several pieces, so the callback appends each one to the
    // vector passed as context.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(context);
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, width, height, 3, rgb.data(), 90);
    return out;
}

std::string pictureReplyFromText(const std::string& outerBase64) {
    // The text is inserted without escaping, which suits base64 because its alphabet has no quotes
    // or backslashes.
    return "{\"$binary\":{\"base64\":\"" + outerBase64 + "\",\"subType\":\"00\"}}";
}

std::string pictureReply(const std::vector<std::uint8_t>& file) {
    return pictureReplyFromText(simit::base64::encode(simit::base64::encode(file)));
}

PictureFacts readPicture(const std::string& path) {
    const simit::Result<simit::PixelImage> r = simit::loadPng(path);
    if (!r.ok()) return {};
    const auto& p = r->rgba;
    // Red goes into the highest byte. At least one pixel is needed, which a decoded PNG has.
    return {r->width, r->height,
            (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]};
}

}  // namespace catalogue_test

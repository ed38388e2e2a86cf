/*
 * Turns a reply body or a picture file into a texture ready to draw. Both entry points end the
 * same way: decode under the size cap, shrink to drawSide, hand the pixels to toTexture.
 * decodePictureReply first peels the JSON and two base64 layers, and also returns a PNG of the
 * shrunk pixels. Each step returns early on failure, so a Picture comes back only when all of them
 * succeeded.
 */
#include "catalogue/picture_reply.h"

#include <fmt/format.h>

#include "platform/base64.h"
#include "platform/image.h"
#include "platform/image_scale.h"
#include "platform/json.h"

namespace Pexa::GameList {

namespace {

// Moves the pixels over instead of copying them, so the caller must be done with the image's rgba.
std::shared_ptr<simit::Texture> toTexture(simit::PixelImage&& image) {
    auto t = std::make_shared<simit::Texture>();
    t->width = image.width;
    t->height = image.height;
    t->rgba = std::move(image.rgba);
    t->repeat = false;
    return t;
}

}  // namespace

simit::Result<Picture> decodePictureFile(std::span<const std::uint8_t> bytes, int drawSide) {
    simit::Result<simit::PixelImage> decoded = simit::decodeImage(bytes, kPictureDecodeMaxSide);
    if (!decoded) return decoded.error();
    // png stays empty here: the caller already holds the file's bytes.
    return Picture{toTexture(simit::scaledToFit(*std::move(decoded), drawSide)), {}};
}

simit::Result<Picture> decodePictureReply(std::string_view body, int drawSide) {
    // Each layer's failure keeps its code and says which layer failed.
    const auto failed = [](const simit::Error& why, std::string_view what) {
        return simit::Error{why.code, fmt::format("{} ({})", what, why.message)};
    };
    auto parsed = simit::json::parse(body);
    if (!parsed) return failed(parsed.error(), "the picture reply is not JSON");
    const simit::json::Value text = parsed->root()["$binary"]["base64"];
    if (!text.isString())
        return simit::Error{simit::ErrorCode::Malformed, "the picture reply has no \"$binary\".\"base64\" string"};
    const auto outer = simit::base64::decode(text.view());
    if (!outer) return failed(outer.error(), "the picture reply's base64 is invalid");
    // The first layer's bytes are ASCII text: base64 once more.
    const std::string_view inner(reinterpret_cast<const char*>(outer->data()), outer->size());
    const auto file = simit::base64::decode(inner);
    if (!file) return failed(file.error(), "the picture's inner base64 is invalid");
    simit::Result<simit::PixelImage> decoded = simit::decodeImage(*file, kPictureDecodeMaxSide);
    if (!decoded) return failed(decoded.error(), "the picture cannot be decoded");
    simit::PixelImage drawn = simit::scaledToFit(*std::move(decoded), drawSide);
    // Encoded before toTexture moves the pixels out of drawn; the other way round there would be
    // nothing left to encode.
    auto png = simit::encodePng(drawn);
    if (!png) return failed(png.error(), "the picture cannot be encoded as PNG");
    return Picture{toTexture(std::move(drawn)), *std::move(png)};
}

}  // namespace Pexa::GameList

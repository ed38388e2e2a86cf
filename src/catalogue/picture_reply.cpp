#include "catalogue/picture_reply.h"

#include <fmt/format.h>

#include "platform/base64.h"
#include "platform/image.h"
#include "platform/json.h"

namespace Pexa::GameList {

namespace {

std::shared_ptr<simit::Texture> toTexture(simit::PixelImage&& image) {
    auto t = std::make_shared<simit::Texture>();
    t->width = image.width;
    t->height = image.height;
    t->rgba = std::move(image.rgba);
    t->repeat = false;
    return t;
}

}  // namespace

PictureResult decodePictureFile(std::span<const std::uint8_t> bytes, int maxSide) {
    PictureResult result;
    simit::ImageResult decoded = simit::decodeImage(bytes, maxSide);
    if (!decoded.ok()) {
        result.error = decoded.error;
        return result;
    }
    result.texture = toTexture(std::move(decoded.image));
    return result;
}

PictureResult decodePictureReply(std::string_view body, int maxSide) {
    PictureResult result;
    auto parsed = simit::json::parse(body);
    if (!parsed.ok()) {
        result.error = fmt::format("the picture reply is not JSON ({})", parsed.error);
        return result;
    }
    const simit::json::Value text = parsed.document.root()["$binary"]["base64"];
    if (!text.isString()) {
        result.error = "the picture reply has no \"$binary\".\"base64\" string";
        return result;
    }
    const simit::base64::DecodeResult outer = simit::base64::decode(text.view());
    if (!outer.ok()) {
        result.error = fmt::format("the picture reply's base64 is invalid ({})", outer.error);
        return result;
    }
    // The first layer's bytes are ASCII text: base64 once more.
    const std::string_view inner(reinterpret_cast<const char*>(outer.bytes.data()), outer.bytes.size());
    const simit::base64::DecodeResult file = simit::base64::decode(inner);
    if (!file.ok()) {
        result.error = fmt::format("the picture's inner base64 is invalid ({})", file.error);
        return result;
    }
    simit::ImageResult decoded = simit::decodeImage(file.bytes, maxSide);
    if (!decoded.ok()) {
        result.error = fmt::format("the picture cannot be decoded ({})", decoded.error);
        return result;
    }
    simit::EncodeResult png = simit::encodePng(decoded.image);
    if (!png.ok()) {
        result.error = fmt::format("the picture cannot be encoded as PNG ({})", png.error);
        return result;
    }
    result.png = std::move(png.bytes);
    result.texture = toTexture(std::move(decoded.image));
    return result;
}

}  // namespace Pexa::GameList

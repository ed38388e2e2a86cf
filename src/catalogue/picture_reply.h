// The picture reply and picture files: {"$binary": {"base64": "<base64 of
// base64 of a PNG or JPEG>"}} decoded through both layers into a texture,
// and that texture encoded anew as the PNG we store. A picture is decoded
// within the decoder's cap on each side (kPictureDecodeMaxSide: a larger one
// is refused from its header, before its pixels are decoded, TooLarge) and
// then shrunk to `drawSide`, the largest side a card draws, so a picture
// larger than the card needs is stored (and shown) at the card's size.
// Pure functions (any thread); failures come back as an error, nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/render.h"
#include "platform/result.h"

namespace Pexa::GameList {

struct Picture {
    std::shared_ptr<simit::Texture> texture;
    std::vector<std::uint8_t> png;  // only from decodePictureReply: the file to store
};

// The most pixels a side of a picture may have to be decoded at all.
inline constexpr int kPictureDecodeMaxSide = simit::kDefaultMaxImageSide;

// The reply body: both base64 layers, the decoder, the shrinking, then the PNG to store.
simit::Result<Picture> decodePictureReply(std::string_view body, int drawSide);
// A stored picture file's bytes (shrunk too, should the card draw smaller now).
simit::Result<Picture> decodePictureFile(std::span<const std::uint8_t> bytes, int drawSide);

}  // namespace Pexa::GameList

// The picture reply and picture files: {"$binary": {"base64": "<base64 of
// base64 of a PNG or JPEG>"}} decoded through both layers into a texture,
// and that texture encoded anew as the PNG we store. Pictures larger than the
// limit on either side are refused before their pixels are decoded (TooLarge).
// Pure functions (any thread); failures come back as an error, nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render.h"
#include "platform/result.h"

namespace Pexa::GameList {

struct Picture {
    std::shared_ptr<simit::Texture> texture;
    std::vector<std::uint8_t> png;  // only from decodePictureReply: the file to store
};

// The reply body: both base64 layers, the decoder, then the PNG to store.
simit::Result<Picture> decodePictureReply(std::string_view body, int maxSide);
// A stored picture file's bytes.
simit::Result<Picture> decodePictureFile(std::span<const std::uint8_t> bytes, int maxSide);

}  // namespace Pexa::GameList

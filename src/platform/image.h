// Pictures in memory: PNG and JPEG decoding into 8-bit RGBA, PNG encoding.
// The size a picture claims in its header is checked against a limit per side
// before any pixel is decoded, so a small hostile file cannot make us allocate
// a huge bitmap (TooLarge). Bytes that are not a PNG or JPEG, or a damaged
// one, give a Malformed error with the decoder's reason. Any thread (no shared state); nothing
// throws. Rows run top to bottom, four bytes per pixel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"

namespace simit {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

constexpr int kDefaultMaxImageSide = 4096;

Result<PixelImage> decodeImage(std::span<const std::uint8_t> bytes, int maxSide = kDefaultMaxImageSide);

// Reads a picture file (PNG, or anything decodeImage takes) and decodes it.
Result<PixelImage> loadPng(const std::string& path, int maxSide = kDefaultMaxImageSide);

// An image whose pixel buffer does not match its size is refused (Invalid).
Result<std::vector<std::uint8_t>> encodePng(const PixelImage& image);

}  // namespace simit

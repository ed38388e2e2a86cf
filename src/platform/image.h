// Pictures in memory: PNG and JPEG decoding into 8-bit RGBA, PNG encoding.
// The size a picture claims in its header is checked against a limit per side
// before any pixel is decoded, so a small hostile file cannot make us allocate
// a huge bitmap. Bytes that are not a PNG or JPEG, or a damaged one, give an
// error value with the decoder's reason. Any thread (no shared state); nothing
// throws. Rows run top to bottom, four bytes per pixel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace simit {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

constexpr int kDefaultMaxImageSide = 4096;

struct ImageResult {
    PixelImage image;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

ImageResult decodeImage(std::span<const std::uint8_t> bytes, int maxSide = kDefaultMaxImageSide);

// Reads a picture file (PNG, or anything decodeImage takes) and decodes it.
ImageResult loadPng(const std::string& path, int maxSide = kDefaultMaxImageSide);

struct EncodeResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// An image whose pixel buffer does not match its size is refused.
EncodeResult encodePng(const PixelImage& image);

}  // namespace simit

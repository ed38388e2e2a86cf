// Pictures for the catalogue tests, kept apart from the UI headers (the
// engine's decoded-picture type and the UI image share a name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace catalogue_test {

// A PNG of `width` x `height` pixels, each pixel (r, g, b, 255).
std::vector<std::uint8_t> pngBytes(int width, int height, std::uint8_t r = 200, std::uint8_t g = 80,
                                   std::uint8_t b = 20);
// A grey baseline JPEG.
std::vector<std::uint8_t> jpegBytes(int width, int height);
// The picture reply for `file`: base64 of base64, inside {"$binary":{"base64":...}}.
std::string pictureReply(const std::vector<std::uint8_t>& file);
std::string pictureReplyFromText(const std::string& outerBase64);
// Width, height and first pixel of a stored PNG; width 0 when it cannot be decoded.
struct PictureFacts {
    int width = 0, height = 0;
    std::uint32_t firstPixel = 0;  // 0xRRGGBBAA
};
PictureFacts readPicture(const std::string& path);

}  // namespace catalogue_test

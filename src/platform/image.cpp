// The one place stb_image and stb_image_write are compiled; other code uses
// this seam (or, in tests, the stb declarations against these definitions).
#include "platform/image.h"

#include "platform/files.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image 2.27 leaves its JPEG decoder state uninitialised, so a scan that
// names a Huffman table no DHT segment defined decodes with heap garbage as
// the table and indexes out of bounds. Zeroed allocations make such a table
// empty instead (what later versions of the decoder do with a memset).
//
// The decoder grows a PNG's buffers as its chunks and its compressed data ask:
// a few bytes declaring a 2 GB chunk, or compressed data that expands without
// end, would make it ask for gigabytes. While a picture decodes, growth is
// held to what a picture of its size and file length can need.
namespace {
thread_local std::size_t stbGrowthLimit = SIZE_MAX;
thread_local bool stbGrowthRefused = false;
void* stbRealloc(void* p, std::size_t size) {
    if (size > stbGrowthLimit) {
        stbGrowthRefused = true;
        return nullptr;  // the decoder keeps and later frees the old block
    }
    return std::realloc(p, size);
}
}  // namespace
#define STBI_MALLOC(size) std::calloc(1, (size))
#define STBI_REALLOC(p, size) stbRealloc((p), (size))
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#elif defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace simit {

namespace {

struct StbPixels {
    stbi_uc* data = nullptr;
    ~StbPixels() { stbi_image_free(data); }
};

std::uint8_t byteAt(std::span<const std::uint8_t> b, std::size_t i) { return i < b.size() ? b[i] : 0; }
std::size_t be16(std::span<const std::uint8_t> b, std::size_t i) {
    return static_cast<std::size_t>(byteAt(b, i)) << 8 | byteAt(b, i + 1);
}

// The decoder (stb_image 2.27) builds each JPEG Huffman table without checking
// that its 16 code counts add up to at most 256, so a hostile file writes past
// the table. This walks the markers as the decoder meets them (segments by
// their lengths, entropy-coded data up to the next real marker, bytes past the
// end read as 0 as the decoder reads them) and finds every table it could
// build. It may look further than the decoder gets, never less far.
bool jpegHuffmanTablesFit(std::span<const std::uint8_t> b) {
    // The start marker, after any fill bytes, as the decoder finds it.
    std::size_t i = 0;
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i == 0 || i >= b.size() || b[i] != 0xD8) return true;  // not a JPEG
    ++i;
    bool inScan = false;
    while (i < b.size()) {
        if (b[i] != 0xFF) {
            ++i;  // entropy-coded data, or padding between segments
            continue;
        }
        std::size_t j = i + 1;
        while (j < b.size() && b[j] == 0xFF) ++j;  // fill bytes
        if (j >= b.size()) break;
        const std::uint8_t marker = b[j];
        i = j + 1;
        if (inScan && (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))) continue;  // stuffing, restarts
        inScan = false;
        if (marker == 0xD9) break;                                   // end of image: the decoder stops
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        const std::size_t length = be16(b, i);
        if (marker == 0xC4) {
            std::size_t at = i + 2;
            long left = static_cast<long>(length) - 2;
            while (left > 0) {
                std::size_t codes = 0;
                for (std::size_t k = 1; k <= 16; ++k) codes += byteAt(b, at + k);
                if (codes > 256) return false;
                at += 17 + codes;
                left -= static_cast<long>(17 + codes);
            }
            i = std::max(at, i);
        } else {
            if (length < 2) break;  // the decoder refuses it
            i += length;
            inScan = marker == 0xDA;
        }
    }
    return true;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Result<PixelImage> decodeImage(std::span<const std::uint8_t> bytes, int maxSide) {
    const auto malformed = [](std::string why) { return Error{ErrorCode::Malformed, std::move(why)}; };
    const auto tooLarge = [](std::string why) { return Error{ErrorCode::TooLarge, std::move(why)}; };
    if (bytes.empty()) return malformed("no picture bytes");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return tooLarge(fmt::format("picture of {} bytes is too large to decode", bytes.size()));
    if (!jpegHuffmanTablesFit(bytes)) return malformed("damaged picture (a JPEG Huffman table with more than 256 codes)");
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return malformed(fmt::format("not a PNG or JPEG picture, or a damaged one ({})", stbi_failure_reason()));
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return tooLarge(fmt::format("picture of {}x{} pixels is over the limit of {} per side", width, height, maxSide));
    // Rows of up to 8 bytes a pixel plus a filter byte, twice over for the
    // passes of an interlaced picture; the compressed data gathered from a
    // file of this length, grown by doubling.
    const std::size_t rows = static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 8);
    const struct GrowthLimit {
        explicit GrowthLimit(std::size_t limit) {
            stbGrowthLimit = limit;
            stbGrowthRefused = false;
        }
        ~GrowthLimit() { stbGrowthLimit = SIZE_MAX; }
    } growth{std::max(2 * rows, 2 * bytes.size() + 8192)};

    int w = 0, h = 0;
    StbPixels pixels{stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4)};
    if (!pixels.data) {
        return malformed(stbGrowthRefused ? std::string("damaged picture (its data asks for more memory than its size needs)")
                                          : fmt::format("damaged picture ({})", stbi_failure_reason()));
    }
    if (w != width || h != height)
        return malformed(fmt::format("picture decoded to {}x{} after its header said {}x{}", w, h, width, height));
    PixelImage image;
    image.width = w;
    image.height = h;
    const auto* begin = pixels.data;
    image.rgba.assign(begin, begin + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return image;
}

Result<PixelImage> loadPng(const std::string& path, int maxSide) {
    const auto read = files::readFile(path, files::caps::kPicture);
    if (!read) return Error{read.code(), fmt::format("cannot read {}: {}", path, read.message())};
    Result<PixelImage> decoded = decodeImage(*read, maxSide);
    if (!decoded) return Error{decoded.code(), fmt::format("{}: {}", path, decoded.message())};
    return decoded;
}

Result<std::vector<std::uint8_t>> encodePng(const PixelImage& image) {
    const auto expected = static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
                          static_cast<std::size_t>(image.height > 0 ? image.height : 0) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected ||
        image.width > INT_MAX / 4) {
        return Error{ErrorCode::Invalid, fmt::format("cannot encode a {}x{} picture with {} bytes of pixels",
                                                     image.width, image.height, image.rgba.size())};
    }
    std::vector<std::uint8_t> bytes;
    if (!stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        return Error{ErrorCode::Invalid, "PNG encoding failed"};
    }
    return bytes;
}

}  // namespace simit

#include "platform/image.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>  // declarations only; the definitions live in platform/image.cpp

#include <cstdlib>
#include <fstream>

// Defined with the writer in platform/image.cpp, not declared by its header.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);
#include <string>

namespace simit {
namespace {

PixelImage gradient(int w, int h) {
    PixelImage img{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                                             static_cast<std::uint8_t>(200), static_cast<std::uint8_t>(255 - x - y)});
    return img;
}

std::vector<std::uint8_t> pngOf(const PixelImage& img) {
    const auto r = encodePng(img);
    EXPECT_TRUE(r.ok()) << r.message();
    return r.value_or(std::vector<std::uint8_t>{});
}

// The PNG header's width and height sit at bytes 16..23 (big-endian). The
// decoder does not check the header's checksum, so this claims another size
// while the pixel data stays that of the original picture.
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    const PixelImage original = gradient(3, 2);
    const std::vector<std::uint8_t> png = pngOf(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 4), "\x89PNG");
    const Result<PixelImage> back = decodeImage(png);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, original.rgba);
}

std::vector<std::uint8_t> solidJpeg(int w, int h) {
    std::vector<std::uint8_t> jpeg;
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {200, 120, 40});
    auto append = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    EXPECT_TRUE(stbi_write_jpg_to_func(append, &jpeg, w, h, 3, rgb.data(), 95));
    return jpeg;
}

TEST(Image, DecodesJpegIntoOpaqueRgba) {
    const Result<PixelImage> r = decodeImage(solidJpeg(16, 8));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->width, 16);
    EXPECT_EQ(r->height, 8);
    ASSERT_EQ(r->rgba.size(), 16u * 8u * 4u);
    for (std::size_t i = 0; i < r->rgba.size(); i += 4) {
        EXPECT_NEAR(r->rgba[i], 200, 6);
        EXPECT_NEAR(r->rgba[i + 1], 120, 6);
        EXPECT_NEAR(r->rgba[i + 2], 40, 6);
        EXPECT_EQ(r->rgba[i + 3], 255);
    }
}

TEST(Image, RefusesASizeOverTheLimitFromTheHeaderAlone) {
    const std::vector<std::uint8_t> small = pngOf(gradient(20, 10));
    EXPECT_TRUE(decodeImage(small, 20).ok());
    const Result<PixelImage> wide = decodeImage(small, 19);
    ASSERT_FALSE(wide.ok());
    EXPECT_EQ(wide.code(), ErrorCode::TooLarge);
    EXPECT_NE(wide.message().find("over the limit of 19"), std::string::npos) << wide.message();

    // A header that claims a huge picture over pixel data for a tiny one: refused
    // for its size, which shows nothing was decoded (decoding would find the data short).
    const Result<PixelImage> huge = decodeImage(claimingSize(pngOf(gradient(1, 1)), 5000, 5000));
    EXPECT_NE(huge.message().find("5000x5000 pixels is over the limit of 4096"), std::string::npos) << huge.message();
    EXPECT_FALSE(decodeImage(claimingSize(pngOf(gradient(1, 1)), 100000, 100000)).ok());
    const Result<PixelImage> tall = decodeImage(claimingSize(pngOf(gradient(1, 1)), 1, 4097));
    EXPECT_NE(tall.message().find("over the limit"), std::string::npos) << tall.message();
    // Within the limit the same trick reaches the decoder, which finds the damage.
    const Result<PixelImage> damaged = decodeImage(claimingSize(pngOf(gradient(1, 1)), 64, 64));
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.code(), ErrorCode::Malformed);
    EXPECT_NE(damaged.message().find("damaged"), std::string::npos) << damaged.message();
}

// A Huffman table whose code counts add up to more than 256 would be written
// past its end by the decoder; it is refused before the decoder sees it.
TEST(Image, RefusesAJpegHuffmanTableWithTooManyCodes) {
    std::vector<std::uint8_t> jpeg = solidJpeg(8, 8);
    ASSERT_TRUE(decodeImage(jpeg).ok());
    std::size_t dht = 0;
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            dht = i;
            break;
        }
    ASSERT_GT(dht, 0u);
    for (std::size_t k = 0; k < 16; ++k) jpeg[dht + 5 + k] = 0x20;  // 16 lengths of 32 codes: 512
    const Result<PixelImage> r = decodeImage(jpeg);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("Huffman"), std::string::npos) << r.message();
    // The decoder takes fill bytes before the start marker too.
    jpeg.insert(jpeg.begin(), {0xFF, 0xFF, 0xFF});
    EXPECT_NE(decodeImage(jpeg).message().find("Huffman"), std::string::npos);
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                 std::uint32_t declared) {
    for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(declared >> (24 - 8 * i)));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    png.insert(png.end(), 4, 0);  // checksum: the decoder does not read it
}

// A 1x1 RGBA picture whose image data is `idat` (declaring `declared` bytes).
std::vector<std::uint8_t> tinyPng(const std::vector<std::uint8_t>& idat, std::uint32_t declared) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}, 13);
    appendChunk(png, "IDAT", idat, declared);
    appendChunk(png, "IEND", {}, 0);
    return png;
}

// A few bytes must not make the decoder ask for gigabytes: neither a chunk
// that declares more bytes than the file holds, nor data that inflates far
// beyond what the picture's size needs.
TEST(Image, RefusesPngDataThatWouldGrowWithoutBound) {
    std::vector<std::uint8_t> zeros(1u << 20, 0);
    int packedSize = 0;
    unsigned char* packed = stbi_zlib_compress(zeros.data(), static_cast<int>(zeros.size()), &packedSize, 8);
    ASSERT_NE(packed, nullptr);
    const std::vector<std::uint8_t> bomb(packed, packed + packedSize);
    std::free(packed);
    ASSERT_LT(bomb.size() * 50, zeros.size());

    for (const auto& png : {tinyPng(bomb, static_cast<std::uint32_t>(bomb.size())), tinyPng({1, 2, 3}, 0x7FFFFFF0u)}) {
        const Result<PixelImage> r = decodeImage(png);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find("more memory than its size needs"), std::string::npos) << r.message();
    }
    // The same framing around honest data decodes.
    std::vector<std::uint8_t> pixel = {0, 10, 20, 30, 40};  // filter byte, then RGBA
    packed = stbi_zlib_compress(pixel.data(), static_cast<int>(pixel.size()), &packedSize, 8);
    const std::vector<std::uint8_t> honest(packed, packed + packedSize);
    std::free(packed);
    const Result<PixelImage> ok = decodeImage(tinyPng(honest, static_cast<std::uint32_t>(honest.size())));
    ASSERT_TRUE(ok.ok()) << ok.message();
    EXPECT_EQ(ok->rgba, (std::vector<std::uint8_t>{10, 20, 30, 40}));
}

TEST(Image, RefusesBytesThatAreNotAPngOrJpeg) {
    const std::vector<std::uint8_t> png = pngOf(gradient(4, 4));
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},  // a format the decoder could read, but not ours
        {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0xFF, 0xD8, 0xFF},                                 // a JPEG that stops at once
        std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
        std::vector<std::uint8_t>(png.begin(), png.end() - 20),  // truncated inside its data
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        const Result<PixelImage> r = decodeImage(bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.code(), ErrorCode::Malformed);
        EXPECT_FALSE(r.message().empty());
    }
}

TEST(Image, EncodeRefusesAMismatchedPixelBuffer) {
    PixelImage bad = gradient(2, 2);
    bad.rgba.pop_back();
    for (const PixelImage& image : {bad, PixelImage{}, PixelImage{-1, 2, {}}}) {
        const auto r = encodePng(image);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.code(), ErrorCode::Invalid);
    }
}

TEST(Image, LoadsAPictureFile) {
    test::TempFolder dir;
    const std::string path = dir.file("p.png");
    const std::vector<std::uint8_t> png = pngOf(gradient(5, 3));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    const Result<PixelImage> r = loadPng(path);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->rgba, gradient(5, 3).rgba);

    const Result<PixelImage> missing = loadPng(dir.file("none.png"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.code(), ErrorCode::Missing);
    EXPECT_NE(missing.message().find("none.png"), std::string::npos);
}

}  // namespace
}  // namespace simit

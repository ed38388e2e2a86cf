// Shrinking a picture to the size it is drawn at: the sizes it comes out at,
// and the colours and alpha it averages to.
#include "platform/image_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

namespace simit {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

PixelImage filled(int w, int h, const std::function<Pixel(int x, int y)>& at) {
    PixelImage img{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = at(x, y);
            img.rgba.insert(img.rgba.end(), p.begin(), p.end());
        }
    return img;
}

Pixel pixel(const PixelImage& img, int x, int y) {
    const std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageScale, ShrinksTheLongerSideToTheLimitAndKeepsTheShape) {
    struct Case {
        int w, h, maxSide, wantW, wantH;
    };
    const Case cases[] = {
        {4096, 4096, 512, 512, 512}, {2048, 1024, 512, 512, 256}, {1000, 3000, 512, 171, 512},
        {1000, 1, 512, 512, 1},      {3, 700, 512, 2, 512},       {512, 512, 512, 512, 512},
        {20, 10, 512, 20, 10},       {9, 9, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const PixelImage out = scaledToFit(filled(c.w, c.h, [](int, int) { return Pixel{10, 20, 30, 255}; }), c.maxSide);
        EXPECT_EQ(out.width, c.wantW) << c.w << "x" << c.h << " to " << c.maxSide;
        EXPECT_EQ(out.height, c.wantH) << c.w << "x" << c.h << " to " << c.maxSide;
        ASSERT_EQ(out.rgba.size(), std::size_t(c.wantW) * c.wantH * 4);
        EXPECT_EQ(pixel(out, out.width - 1, out.height - 1), (Pixel{10, 20, 30, 255})) << "a flat colour stays itself";
    }
}

TEST(ImageScale, AveragesByAreaWeightedByAlpha) {
    // Red and blue in a checker average to purple.
    const PixelImage checker = filled(4, 4, [](int x, int y) {
        return (x + y) % 2 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255};
    });
    EXPECT_EQ(pixel(scaledToFit(checker, 1), 0, 0), (Pixel{128, 0, 128, 255}));

    // Transparent black beside opaque white: white at half alpha, no dark fringe.
    const PixelImage half = filled(2, 1, [](int x, int) { return x ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0}; });
    EXPECT_EQ(pixel(scaledToFit(half, 1), 0, 0), (Pixel{255, 255, 255, 128}));

    // A 3-pixel row onto 2: the middle pixel is shared half and half.
    const PixelImage three = filled(3, 1, [](int x, int) {
        const std::uint8_t v = x == 0 ? 0 : x == 1 ? 90 : 240;
        return Pixel{v, v, v, 255};
    });
    const PixelImage two = scaledToFit(three, 2);
    ASSERT_EQ(two.width, 2);
    EXPECT_EQ(pixel(two, 0, 0)[0], 30);   // (0 * 1 + 90 * 0.5) / 1.5
    EXPECT_EQ(pixel(two, 1, 0)[0], 190);  // (90 * 0.5 + 240 * 1) / 1.5

    const PixelImage clear = filled(4, 4, [](int, int) { return Pixel{200, 100, 50, 0}; });
    EXPECT_EQ(pixel(scaledToFit(clear, 2), 1, 1), (Pixel{0, 0, 0, 0})) << "nothing to see stays nothing";
}

}  // namespace
}  // namespace simit

#include "platform/image_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace simit {

namespace {

// How one source pixel of an axis falls on the destination's: all on
// `first`, or split between `first` and the next at a boundary inside it.
struct Share {
    int first = 0;
    float onFirst = 1;  // the part of the source pixel on `first`; the rest falls on first + 1
};

// Source pixel i covers [i, i + 1) in source units; destination pixel d covers [d * step, (d + 1) * step).
std::vector<Share> shares(int sourceLength, int destinationLength) {
    const double step = static_cast<double>(sourceLength) / destinationLength;
    std::vector<Share> out(static_cast<std::size_t>(sourceLength));
    for (int i = 0; i < sourceLength; ++i) {
        const int d = std::min(destinationLength - 1, static_cast<int>(std::floor(i / step)));
        const double boundary = (d + 1) * step;
        Share& s = out[static_cast<std::size_t>(i)];
        s.first = d;
        s.onFirst = (i + 1 <= boundary || d + 1 >= destinationLength) ? 1.0f : static_cast<float>(boundary - i);
    }
    return out;
}

}  // namespace

PixelImage scaledToFit(PixelImage image, int maxSide) {
    maxSide = std::max(maxSide, 1);
    const int w = image.width, h = image.height;
    if (w <= maxSide && h <= maxSide) return image;
    const double factor = static_cast<double>(std::max(w, h)) / maxSide;
    const int dw = std::clamp(static_cast<int>(std::lround(w / factor)), 1, maxSide);
    const int dh = std::clamp(static_cast<int>(std::lround(h / factor)), 1, maxSide);
    const std::vector<Share> across = shares(w, dw), down = shares(h, dh);

    // Alpha-weighted sums (r*a, g*a, b*a, a) of one source row, then of the destination rows it falls on.
    std::vector<float> row(static_cast<std::size_t>(dw) * 4);
    std::vector<float> sums(static_cast<std::size_t>(dw) * dh * 4, 0.0f);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        const std::uint8_t* px = image.rgba.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) {
            const float a = px[3] / 255.0f;
            const float value[4] = {px[0] * a, px[1] * a, px[2] * a, a};
            const Share& s = across[static_cast<std::size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                row[static_cast<std::size_t>(s.first) * 4 + c] += value[c] * s.onFirst;
                if (s.onFirst < 1.0f) row[static_cast<std::size_t>(s.first + 1) * 4 + c] += value[c] * (1 - s.onFirst);
            }
        }
        const Share& s = down[static_cast<std::size_t>(y)];
        float* first = sums.data() + static_cast<std::size_t>(s.first) * dw * 4;
        for (std::size_t i = 0; i < row.size(); ++i) first[i] += row[i] * s.onFirst;
        if (s.onFirst < 1.0f) {
            float* next = first + static_cast<std::size_t>(dw) * 4;
            for (std::size_t i = 0; i < row.size(); ++i) next[i] += row[i] * (1 - s.onFirst);
        }
    }

    PixelImage out;
    out.width = dw;
    out.height = dh;
    out.rgba.resize(static_cast<std::size_t>(dw) * dh * 4);
    const float area = static_cast<float>((static_cast<double>(w) / dw) * (static_cast<double>(h) / dh));
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (std::size_t p = 0; p < static_cast<std::size_t>(dw) * dh; ++p) {
        const float* s = sums.data() + p * 4;
        std::uint8_t* d = out.rgba.data() + p * 4;
        const float alpha = s[3];
        for (int c = 0; c < 3; ++c) d[c] = alpha > 0 ? byte(s[c] / alpha) : 0;
        d[3] = byte(alpha / area * 255.0f);
    }
    return out;
}

}  // namespace simit

/*
 * Composites painted colours into a grid of samples and averages them down to the final image.
 * Samples are held premultiplied, so blend() takes straight colours in and resolve() converts back
 * on the way out. Later paint covers earlier paint, and resolve() changes nothing, so painting may
 * go on after it.
 */
#include "canvas.h"

#include <algorithm>

namespace bake {

Canvas::Canvas(int width, int height, int supersample)
    : width_(width), height_(height), ss_(supersample), sw_(width * supersample),
      sh_(height * supersample), samples_(static_cast<std::size_t>(sw_) * sh_) {}

void Canvas::blend(Rgba& dst, Rgba src) {
    float a = saturate(src.a);
    if (a <= 0) return;
    float k = 1 - a;
    dst.r = src.r * a + dst.r * k;
    dst.g = src.g * a + dst.g * k;
    dst.b = src.b * a + dst.b * k;
    dst.a = a + dst.a * k;
}

std::vector<std::uint8_t> Canvas::resolve() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
    const float n = static_cast<float>(ss_ * ss_);
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(saturate(v) * 255.0f)); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Rgba sum;
            for (int sy = 0; sy < ss_; ++sy) {
                for (int sx = 0; sx < ss_; ++sx) {
                    const Rgba& s = samples_[static_cast<std::size_t>(y * ss_ + sy) * sw_ + x * ss_ + sx];
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            }
            float a = sum.a / n;
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width_ + x) * 4];
            // A pixel with almost no coverage becomes fully clear, which also avoids dividing by a
            // zero alpha below.
            if (a <= 1e-6f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Dividing by the alpha sum undoes the premultiplying: with 3 of 9 samples opaque red,
            // red stays 255 and alpha becomes 85, so edges do not darken.
            o[0] = to8(sum.r / sum.a);
            o[1] = to8(sum.g / sum.a);
            o[2] = to8(sum.b / sum.a);
            o[3] = to8(a);
        }
    }
    return out;
}

}  // namespace bake

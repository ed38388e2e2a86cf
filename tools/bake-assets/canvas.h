// A supersampled RGBA drawing surface for the baked sprites and textures.
// Shapes are painted in unit coordinates (0..1 across the image, y down) from
// signed distances, so every edge is antialiased twice over: by the distance
// ramp and by the supersampling. Single-threaded; no failure modes.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace bake {

using glm::vec2;
using glm::vec3;

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Rgba(vec3 c, float a_ = 1) : r(c.r), g(c.g), b(c.b), a(a_) {}
    vec3 rgb() const { return {r, g, b}; }
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

constexpr Rgba rgb8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

inline vec3 mix3(vec3 a, vec3 b, float t) { return a + (b - a) * t; }
inline float saturate(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline float smoothstep(float e0, float e1, float x) {
    float t = saturate((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

class Canvas {
public:
    Canvas(int width, int height, int supersample = 3);

    int width() const { return width_; }
    int height() const { return height_; }
    // Size of one sample in unit coordinates (along x).
    float sampleSize() const { return 1.0f / static_cast<float>(width_ * ss_); }
    // Height / width: unit y runs 0..aspect().
    float aspect() const { return static_cast<float>(height_) / static_cast<float>(width_); }

    // Coverage of a sample by the shape whose signed distance is d (negative inside).
    float cover(float d) const { return saturate(0.5f - d / sampleSize()); }

    // Paints f(p) over every sample; f returns the colour with its coverage folded into alpha.
    template <class F>
    void paint(F&& f) {
        const float step = sampleSize();
        for (int y = 0; y < sh_; ++y) {
            for (int x = 0; x < sw_; ++x) {
                vec2 p{(static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step};
                blend(samples_[static_cast<std::size_t>(y) * sw_ + x], f(p));
            }
        }
    }

    // Fills the shape `sdf` with a colour, or with a colour function of the point.
    template <class Sdf>
    void fill(Sdf&& sdf, Rgba colour) {
        paint([&](vec2 p) {
            Rgba c = colour;
            c.a *= cover(sdf(p));
            return c;
        });
    }
    template <class Sdf, class Shade>
    void fillWith(Sdf&& sdf, Shade&& shade) {
        paint([&](vec2 p) {
            float k = cover(sdf(p));
            if (k <= 0) return Rgba{};
            Rgba c = shade(p);
            c.a *= k;
            return c;
        });
    }
    // A soft shadow of the shape: alpha ramps over `blur` units outside its edge.
    template <class Sdf>
    void shadow(Sdf&& sdf, vec2 offset, float blur, Rgba colour) {
        paint([&](vec2 p) {
            float d = sdf(p - offset);
            Rgba c = colour;
            c.a *= 1.0f - smoothstep(-blur, blur, d);
            return c;
        });
    }

    // Box-filters the samples down to 8-bit RGBA, straight alpha, row-major.
    std::vector<std::uint8_t> resolve() const;

private:
    static void blend(Rgba& dst, Rgba src);  // source over destination, premultiplied store

    int width_, height_, ss_, sw_, sh_;
    std::vector<Rgba> samples_;  // premultiplied
};

}  // namespace bake

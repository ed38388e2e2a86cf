// Lighting for the top-down pictures of the shop goods: a height field over
// the image is lit from the upper left, so bagels and plates look round.
// Pure functions.
#pragma once

#include <cmath>

#include "canvas.h"
#include "skin_colours.h"

namespace bake {

struct Surface {
    vec3 albedo;
    float gloss = 0;   // 0 matt .. 1 wet glaze
    float metal = 0;   // tints the highlight with the albedo
    float ao = 1;      // ambient light reaching the point
};

// Unit normal of height field h at p (image y points down), by central differences.
template <class H>
vec3 reliefNormal(H&& h, vec2 p, float eps) {
    float dx = (h(p + vec2(eps, 0)) - h(p - vec2(eps, 0))) / (2 * eps);
    float dy = (h(p + vec2(0, eps)) - h(p - vec2(0, eps))) / (2 * eps);
    return glm::normalize(vec3(-dx, -dy, 1));
}

inline vec3 shadeRelief(vec3 n, const Surface& s) {
    const vec3 light = glm::normalize(vec3(-0.45f, -0.6f, 0.66f));
    const vec3 half = glm::normalize(light + vec3(0, 0, 1));
    float diffuse = std::max(0.0f, glm::dot(n, light));
    float specular = std::pow(std::max(0.0f, glm::dot(n, half)), 8.0f + 56.0f * s.gloss);
    vec3 base = s.albedo * (0.38f + 0.72f * diffuse) * s.ao;
    vec3 highlight = mix3(vec3(1), s.albedo * 1.4f, s.metal) * specular * (0.15f + 0.65f * s.gloss);
    return base + highlight;
}

}  // namespace bake

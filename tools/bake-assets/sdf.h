// Signed distance functions for the baked 2D art (negative inside), in the
// canvas's unit coordinates. Pure functions.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/glm.hpp>

namespace bake::sdf {

using glm::vec2;

inline constexpr float kPi = 3.14159265f;

inline vec2 rotate(vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// Rectangle centred at c with half extents h and corner radius r.
inline float box(vec2 p, vec2 c, vec2 h, float r = 0) {
    vec2 q = glm::abs(p - c) - h + vec2(r);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Capsule from a to b with radius r.
inline float segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Ellipse with half axes ab, turned by `radians` (approximate, good near the edge).
inline float ellipse(vec2 p, vec2 c, vec2 ab, float radians = 0) {
    vec2 q = rotate(p - c, -radians) / ab;
    float k = glm::length(q);
    return (k - 1) * std::min(ab.x, ab.y);
}

inline float ring(vec2 p, vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}

// An arc of a ring: centre c, radius r, facing `direction` radians, spanning ±halfAngle.
inline float arc(vec2 p, vec2 c, float r, float halfWidth, float direction, float halfAngle) {
    vec2 q = rotate(p - c, -direction);
    float a = std::atan2(q.y, q.x);
    if (std::abs(a) <= halfAngle) return std::abs(glm::length(q) - r) - halfWidth;
    vec2 e{r * std::cos(halfAngle), r * std::sin(halfAngle) * (a < 0 ? -1.0f : 1.0f)};
    return glm::length(q - e) - halfWidth;
}

// Convex or concave polygon (even-odd), exact distance.
inline float polygon(vec2 p, std::span<const vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
inline float smoothUnite(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

}  // namespace bake::sdf

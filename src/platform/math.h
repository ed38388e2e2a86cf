// Math types of the engine: vectors, quaternions, matrices and colours.
// Plain values (GLM underneath); no state, callable from any thread.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace simit {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // From 8-bit channels, full opacity unless told.
    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees, applied z, then x, then y (about the
// world axes): the convention the game's angles are written in.
Quaternion eulerDegrees(float x, float y, float z);
inline Quaternion eulerDegrees(const Vector3& e) { return eulerDegrees(e.x, e.y, e.z); }
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of eulerDegrees.
Vector3 toEulerDegrees(const Quaternion& q);
// Rotation whose forward (+z) axis points along `forward`, with `up` as close to up as possible.
Quaternion lookRotation(const Vector3& forward, const Vector3& up = kUp);
// Rotation of `degrees` about `axis` (unit length).
Quaternion angleAxis(float degrees, const Vector3& axis);
inline Quaternion identityRotation() { return Quaternion(1, 0, 0, 0); }
// The rotation a fraction `k` of the shorter way from `from` to `to`.
Quaternion slerp(const Quaternion& from, const Quaternion& to, float k);
// OpenGL's right-handed projection, depth -1 to 1 (as glm::perspective, whose tangent is the C library's).
Matrix4 perspective(float fieldOfView_rad, float aspect, float nearClip, float farClip);
// These and every angle of the engine are computed with platform/portable_math.h: the same bits on every build.

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

}  // namespace simit

#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/portable_math.h"

namespace simit {

Quaternion angleAxis(float degrees, const Vector3& axis) {
    const Vector3 a = glm::normalize(axis);
    const float half = degrees * kDeg2Rad * 0.5f;
    float s = 0, c = 1;
    portable::sincos(half, s, c);
    return {c, a.x * s, a.y * s, a.z * s};
}

Quaternion slerp(const Quaternion& from, const Quaternion& to, float k) {
    Quaternion end = to;
    float cosAngle = glm::dot(from, to);
    if (cosAngle < 0) {  // the shorter way round
        end = -to;
        cosAngle = -cosAngle;
    }
    if (cosAngle > 1 - std::numeric_limits<float>::epsilon()) {  // nearly the same: a straight mix
        return {from.w + (end.w - from.w) * k, from.x + (end.x - from.x) * k, from.y + (end.y - from.y) * k,
                from.z + (end.z - from.z) * k};
    }
    const float angle = portable::acos(cosAngle);
    const float a = portable::sin((1 - k) * angle), b = portable::sin(k * angle), d = portable::sin(angle);
    return (from * a + end * b) / d;
}

Matrix4 perspective(float fieldOfView_rad, float aspect, float nearClip, float farClip) {
    const float tanHalf = portable::tan(fieldOfView_rad / 2);
    Matrix4 m(0.0f);
    m[0][0] = 1 / (aspect * tanHalf);
    m[1][1] = 1 / tanHalf;
    m[2][2] = -(farClip + nearClip) / (farClip - nearClip);
    m[2][3] = -1;
    m[3][2] = -(2 * farClip * nearClip) / (farClip - nearClip);
    return m;
}

namespace {

// A turn about one of the unit axes (0 x, 1 y, 2 z): the same numbers as
// angleAxis gives, without normalising an axis that is already unit length.
Quaternion axisTurn(float degrees, int axis) {
    const float half = degrees * kDeg2Rad * 0.5f;
    float s = 0, c = 1;
    portable::sincos(half, s, c);
    if (axis == 0) return {c, s, 0, 0};
    if (axis == 1) return {c, 0, s, 0};
    return {c, 0, 0, s};
}

}  // namespace

Quaternion eulerDegrees(float x, float y, float z) {
    // Applied z first, then x, then y: q = qy * qx * qz. A zero angle is the
    // identity and is left out, so the common turn about one axis costs one
    // sine and cosine (tweens turn hundreds of objects a frame).
    Quaternion q{1, 0, 0, 0};
    bool any = false;
    auto apply = [&](float degrees, int axis) {
        if (degrees == 0) return;
        q = any ? q * axisTurn(degrees, axis) : axisTurn(degrees, axis);
        any = true;
    };
    apply(y, 1);
    apply(x, 0);
    apply(z, 2);
    return q;
}

static float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 toEulerDegrees(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    // Matrix of q = Ry * Rx * Rz; read the angles back from its elements.
    const glm::mat3 m = glm::mat3_cast(q);
    // GLM is column-major: m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.9999f) {
        x = portable::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = portable::atan2(m[2][0], m[2][2]);
        z = portable::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        x = sinX > 0 ? kPi / 2 : -kPi / 2;
        y = portable::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(x * kRad2Deg), wrapDegrees(y * kRad2Deg), wrapDegrees(z * kRad2Deg)};
}

Quaternion lookRotation(const Vector3& forwardIn, const Vector3& up) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return identityRotation();
    const Vector3 f = forwardIn / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);  // looking straight up or down
    if (glm::length(r) < 1e-6f) r = kRight;
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace simit

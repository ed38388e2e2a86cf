// Euler angles: the order the axes turn in, and the round trip through a quaternion.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"

using namespace simit;

namespace {

// Where a rotation sends a direction.
Vector3 turn(const Quaternion& q, Vector3 v) { return q * v; }
bool near(Vector3 a, Vector3 b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }
// Two quaternions for the same rotation (q and -q are one rotation).
bool sameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

TEST(EulerAngles, ZThenXThenYAboutTheWorldAxes) {
    struct Case {
        Vector3 euler;
        Vector3 from, to;
    };
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},        // a yaw turns +z toward +x (the table's angle)
        {{90, 0, 0}, kForward, {0, -1, 0}},    // a pitch tips forward down
        {{0, 0, 90}, kRight, kUp},             // a roll lifts +x
        {{90, 90, 0}, kRight, {0, 0, -1}},     // x first (leaves +x), then y
        {{0, 90, 90}, kRight, {0, 1, 0}},      // z first (+x to +y), then y (leaves +y)
        {{90, 0, 90}, kRight, {0, 0, 1}},      // z (+x to +y), then x (+y to +z)
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(turn(eulerDegrees(c.euler), c.from), c.to))
            << "(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

TEST(EulerAngles, RoundTripGivesTheSameRotationWithAnglesInRange) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},   {-45, 0, 0},  {0, 270, 0},  {0, 0, -120},
                             {89, 10, 0},   {-89.5f, 0, 5}, {180, 0, 0},  {30, 359, 1}, {45, 45, 45},
                             {0, 720, 0},   {120, 60, 200}, {-30, -60, -90}};
    for (const Vector3& e : cases) {
        const Quaternion q = eulerDegrees(e);
        const Vector3 back = toEulerDegrees(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << e.x << " " << e.y << " " << e.z;
            EXPECT_LT(back[i], 360.0f) << e.x << " " << e.y << " " << e.z;
        }
        EXPECT_TRUE(sameRotation(eulerDegrees(back), q)) << e.x << " " << e.y << " " << e.z;
    }
    // A plain yaw comes back as itself.
    EXPECT_TRUE(near(toEulerDegrees(eulerDegrees(0, 250, 0)), {0, 250, 0}, 1e-2f));
}

}  // namespace

// The view-volume test the renderer culls with: a box is dropped only when
// all of it lies beyond one side of the view.
#include <gtest/gtest.h>

#include "platform/gl/frustum.h"

namespace {

using namespace simit;

TEST(Frustum, BoxesAgainstTheView) {
    // A camera at the origin looking down -z (OpenGL's view space), 60° tall, square, near 1, far 100.
    const Matrix4 clip = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f);
    struct Case {
        const char* what;
        Vector3 lo, hi;
        bool outside;
    };
    const Case cases[] = {
        {"in the middle of the view", {-1, -1, -11}, {1, 1, -9}, false},
        {"round the camera itself", {-1, -1, -1}, {1, 1, 1}, false},
        {"across the left edge", {-12, -1, -11}, {-5, 1, -9}, false},
        {"across the far plane", {-1, -1, -120}, {1, 1, -90}, false},
        {"far bigger than the view, around it", {-500, -500, -500}, {500, 500, 500}, false},
        {"wholly left", {-30, -1, -11}, {-20, 1, -9}, true},
        {"wholly above", {-1, 20, -11}, {1, 30, -9}, true},
        {"wholly behind the camera", {-1, -1, 2}, {1, 1, 5}, true},
        {"wholly beyond the far plane", {-1, -1, -300}, {1, 1, -200}, true},
        {"behind and off to the side", {20, -1, 5}, {30, 1, 15}, true},
        {"a sliver just past the right edge", {5.85f, -1, -10.05f}, {5.95f, 1, -9.95f}, true},
        {"a sliver just inside the right edge", {5.7f, -1, -10.05f}, {5.76f, 1, -9.95f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(gl::outsideView(clip, c.lo, c.hi), c.outside) << c.what;
}

TEST(Frustum, TheModelTransformIsApplied) {
    const Matrix4 clip = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f);
    const Vector3 lo(-1, -1, -1), hi(1, 1, 1);
    EXPECT_FALSE(gl::outsideView(clip * glm::translate(Matrix4(1.0f), Vector3(0, 0, -10)), lo, hi));
    EXPECT_TRUE(gl::outsideView(clip * glm::translate(Matrix4(1.0f), Vector3(0, 0, 10)), lo, hi));
    // Scaled up round an offset centre, the box reaches back into the view.
    EXPECT_FALSE(gl::outsideView(clip * glm::translate(Matrix4(1.0f), Vector3(25, 0, -10)) *
                                     glm::scale(Matrix4(1.0f), Vector3(40, 1, 1)),
                                 lo, hi));
}

}  // namespace

// The bound on presented frames left to the driver, on a real offscreen
// context: never more fences outstanding than the limit, through many turns
// of the ring, and none at all without a bound.
#include <gtest/gtest.h>

#include "desktop/render_fixture.h"
#include "platform/gl/frames_in_flight.h"

namespace {

TEST(FramesInFlight, NeverMoreOutstandingThanTheLimit) {
    OffscreenRender r(64, 64);
    if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
    for (const int limit : {0, 1, 2, simit::gl::FramesInFlight::kMostFrames}) {
        simit::gl::FramesInFlight frames(limit);
        for (int i = 0; i < 23; ++i) {
            glClear(GL_COLOR_BUFFER_BIT);
            r.window->swap();
            frames.presented();
            EXPECT_EQ(frames.outstanding(), std::min(i + 1, limit)) << "limit " << limit << ", frame " << i;
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Out of range: clamped, not trusted.
    EXPECT_EQ(simit::gl::FramesInFlight(-3).limit(), 0);
    EXPECT_EQ(simit::gl::FramesInFlight(99).limit(), simit::gl::FramesInFlight::kMostFrames);
}

}  // namespace

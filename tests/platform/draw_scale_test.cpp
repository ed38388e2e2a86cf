#include "platform/draw_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace simit {
namespace {

constexpr double kVsync = 1.0 / 60;

// Feeds `frames` intervals cycling through `pattern`; returns how many times the scale changed.
int feed(DrawScale& s, const std::vector<double>& pattern, int frames) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += s.frame(pattern[static_cast<std::size_t>(i) % pattern.size()]) ? 1 : 0;
    return changes;
}

struct Case {
    const char* what;
    std::vector<double> pattern;
    int frames;
    float lowest;
    float scale;  // expected after the frames
};

TEST(DrawScale, LowersOnlyWhileFramesMissTheDisplaysRate) {
    const int w = DrawScale::kWindow;
    const float s = DrawScale::kStep;
    const Case cases[] = {
        {"every frame on time", {kVsync}, 10 * w, 0.5f, 1.0f},
        {"one frame in five late", {kVsync, kVsync, kVsync, kVsync, 2 * kVsync}, 10 * w, 0.5f, 1.0f},
        {"one frame in three late", {kVsync, kVsync, 2 * kVsync}, w, 0.5f, s},
        {"at 120 Hz, on time", {kVsync / 2}, 10 * w, 0.5f, 1.0f},
        {"every other refresh, one window", {kVsync, 2 * kVsync, 2 * kVsync}, w, 0.5f, s},
        {"every other refresh, until the floor", {kVsync, 2 * kVsync, 2 * kVsync}, 40 * w, 0.5f, 0.5f},
        {"a window less one frame is not judged", {kVsync, 2 * kVsync, 2 * kVsync}, w - 1, 0.5f, 1.0f},
        {"gaps of a paused page are not frames", {kVsync, 1.0, 3.0}, 10 * w, 0.5f, 1.0f},
        {"zero and negative intervals are ignored", {kVsync, 0.0, -1.0}, 10 * w, 0.5f, 1.0f},
        {"lowest 1 never changes", {kVsync, 2 * kVsync, 2 * kVsync}, 10 * w, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        DrawScale d(c.lowest);
        feed(d, c.pattern, c.frames);
        EXPECT_FLOAT_EQ(d.scale(), c.scale) << c.what;
    }
}

TEST(DrawScale, EachStepWaitsForTheNewSizeAndAFreshWindow) {
    DrawScale d(0.1f);
    const std::vector<double> late{kVsync, 2 * kVsync, 2 * kVsync};
    EXPECT_EQ(feed(d, late, DrawScale::kWindow), 1);
    EXPECT_DOUBLE_EQ(d.refresh_s(), kVsync);
    EXPECT_DOUBLE_EQ(d.lateInterval_s(), 2 * kVsync);
    // The frames while the new size takes hold and one whole window after them.
    EXPECT_EQ(feed(d, late, DrawScale::kWindow), 0);
    EXPECT_EQ(feed(d, late, 20), 1);
    // Once frames hold the rate the scale stays where it is, and never rises.
    const float settled = d.scale();
    EXPECT_EQ(feed(d, {kVsync}, 20 * DrawScale::kWindow), 0);
    EXPECT_FLOAT_EQ(d.scale(), settled);
}

}  // namespace
}  // namespace simit

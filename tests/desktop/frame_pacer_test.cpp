// Pacing the desktop loop where the swap does not wait for the display.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/desktop/frame_pacer.h"

namespace {

using simit::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Feeds frames that take `work` each (the time from a frame's start to its
// present) and returns the start times the pacer hands out.
std::vector<Clock::time_point> run(FramePacer& pacer, int frames, Clock::duration work, Clock::time_point& t) {
    std::vector<Clock::time_point> starts;
    for (int i = 0; i < frames; ++i) {
        t += work;
        t = pacer.nextFrame(t);
        starts.push_back(t);
    }
    return starts;
}

TEST(FramePacer, SpacesFramesByTheRefreshPeriodWithoutVsync) {
    FramePacer pacer(50, false);  // 20 ms
    Clock::time_point t{};
    const auto starts = run(pacer, 20, milliseconds(3), t);
    EXPECT_TRUE(pacer.pacing());
    for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], milliseconds(20)) << i;
}

TEST(FramePacer, ALateFrameStartsAtOnceAndTheScheduleGoesOnFromThere) {
    FramePacer pacer(50, false);
    Clock::time_point t{};
    run(pacer, 5, milliseconds(2), t);
    // One frame of 70 ms: the next starts right after it, with no burst of short frames to catch up.
    t += milliseconds(70);
    const Clock::time_point late = t;
    EXPECT_EQ(pacer.nextFrame(t), late);
    const auto starts = run(pacer, 5, milliseconds(2), t);
    EXPECT_EQ(starts.front() - late, milliseconds(20));
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], milliseconds(20));
}

// A claimed vsync is watched over the first frames: a swap that holds frames
// back leaves the loop alone, one that does not makes the pacer take over.
TEST(FramePacer, AClaimedVsyncIsTrustedOnlyWhileTheSwapWaits) {
    struct Case {
        const char* what;
        Clock::duration frame;
        bool paces;
    };
    const Case cases[] = {
        {"a swap that waits a whole period", microseconds(16667), false},
        {"a swap a little quicker than the display (jitter)", microseconds(14000), false},
        {"a swap that does not wait", microseconds(900), true},
    };
    for (const Case& c : cases) {
        FramePacer pacer(60, true);
        Clock::time_point t{};
        const auto starts = run(pacer, FramePacer::kWatchedFrames - 1, c.frame, t);
        EXPECT_FALSE(pacer.pacing()) << c.what << ": still watching";
        for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], c.frame) << c.what;
        run(pacer, 40, c.frame, t);
        EXPECT_EQ(pacer.pacing(), c.paces) << c.what;
    }
}

TEST(FramePacer, AnUnknownRefreshRateMeansSixty) {
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(FramePacer(0, false).period()).count(), 16666);
}

}  // namespace

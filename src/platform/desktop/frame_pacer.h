// Paces the desktop loop to the display's refresh where the swap does not
// wait for it (no vsync from the driver, an offscreen surface): each frame
// starts one refresh period after the last, and a loop that fell behind starts
// the next frame at once, with no burst to catch up. Where vsync is said to
// work the pacer only watches: should the first frames come much faster than
// the display's rate, it takes over. Plain logic on the clock's readings, so
// tests can drive it. Main thread.
#pragma once

#include <chrono>

namespace simit {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // refresh_hz <= 0: 60. vsyncClaimed: the driver took a swap interval and the
    // surface is a real one (then the pacer waits to see the swap hold frames back).
    FramePacer(double refresh_hz, bool vsyncClaimed);

    // Called after each present with the clock's reading; returns when the
    // next frame should start (`now` when it may start at once).
    Clock::time_point nextFrame(Clock::time_point now);

    bool pacing() const { return pacing_; }
    Clock::duration period() const { return period_; }

    // Frames watched before deciding that a claimed vsync does not hold.
    static constexpr int kWatchedFrames = 30;

private:
    Clock::duration period_;
    bool pacing_;
    int watched_ = 0;
    Clock::time_point watchStart_{}, next_{};
};

}  // namespace simit

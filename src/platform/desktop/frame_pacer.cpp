#include "platform/desktop/frame_pacer.h"

#include "platform/log.h"

namespace simit {

FramePacer::FramePacer(double refresh_hz, bool vsyncClaimed)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refresh_hz > 0 ? refresh_hz : 60.0)))),
      pacing_(!vsyncClaimed) {}

FramePacer::Clock::time_point FramePacer::nextFrame(Clock::time_point now) {
    if (!pacing_) {
        // The watch: a swap that waits for the display keeps the frames at
        // least about a period apart; half a period on average is too fast.
        if (watched_ > kWatchedFrames) return now;
        if (watched_++ == 0) watchStart_ = now;
        if (watched_ < kWatchedFrames || now - watchStart_ >= period_ * (kWatchedFrames - 1) / 2) return now;
        pacing_ = true;
        log::info("desktop: the swap does not wait for the display; frames paced to its rate");
    }
    if (next_ == Clock::time_point{} || next_ + period_ < now) next_ = now;  // late: start again from here
    else next_ += period_;
    return next_ > now ? next_ : now;
}

}  // namespace simit

/*
 * Collects usable frame intervals until a window is full, then compares two ranks of a sorted copy
 * to decide whether the scale drops.
 */
#include "platform/draw_scale.h"

#include <algorithm>

namespace simit {

namespace {
constexpr int kSettlingFrames = 10;
}

DrawScale::DrawScale(float lowest) : lowest_(std::clamp(lowest, 0.1f, 1.0f)) {}

bool DrawScale::frame(double interval_s) {
    if (scale_ <= lowest_) return false;
    // Written as a negation so that NaN is dropped too.
    if (!(interval_s > 0) || interval_s > kLongest_s) return false;
    if (settling_ > 0) {
        --settling_;
        return false;
    }
    intervals_[static_cast<std::size_t>(count_++)] = interval_s;
    if (count_ < kWindow) return false;
    count_ = 0;

    std::array<double, kWindow> sorted = intervals_;
    std::sort(sorted.begin(), sorted.end());
    // Of 90 sorted intervals these are indexes 9 and 67. With a refresh of 16.7 ms, the scale
    // drops once the second exceeds about 21.7 ms.
    const double refresh = sorted[kWindow / 10];
    const double late = sorted[kWindow * 3 / 4];
    if (late <= kMissedBy * refresh) return false;
    refresh_s_ = refresh;
    lateInterval_s_ = late;
    scale_ = std::max(lowest_, scale_ * kStep);
    settling_ = kSettlingFrames;
    return true;
}

}  // namespace simit

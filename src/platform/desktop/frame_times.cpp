/*
 * Collects frame intervals in arrival order, skipping those of the first second, and turns them
 * into nearest-rank percentiles; describe() reports them for the whole recorded run and again from
 * index sinceChange_ on.
 */
#include "platform/desktop/frame_times.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace simit {

namespace {
constexpr double kStartUp_s = 1.0;
}

FrameTimes::FrameTimes(int expectedFrames) {
    intervals_s_.reserve(static_cast<std::size_t>(std::max(0, expectedFrames)));
}

void FrameTimes::add(double interval_s, bool scaleChanged) {
    elapsed_s_ += interval_s;
    // The frame that brings the total to 1.0 s is already recorded; a size change before that
    // leaves sinceChange_ at 0.
    if (elapsed_s_ < kStartUp_s) return;
    intervals_s_.push_back(interval_s);
    // Taken after the push, so the interval of the changing frame itself is left out.
    if (scaleChanged) sinceChange_ = intervals_s_.size();
}

double FrameTimes::percentile_ms(double share, std::size_t first) const {
    if (first >= intervals_s_.size()) return 0;
    std::vector<double> sorted(intervals_s_.begin() + static_cast<std::ptrdiff_t>(first), intervals_s_.end());
    // With 30 frames and share 0.95, 28.5 rounds up to 29, so index 28 is read.
    const auto at = static_cast<std::size_t>(
        std::clamp(std::ceil(share * static_cast<double>(sorted.size())) - 1, 0.0, static_cast<double>(sorted.size() - 1)));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return sorted[at] * 1000;
}

std::string FrameTimes::describe() const {
    return fmt::format("frame intervals after the first second: 95th percentile {:.1f} ms, 99th {:.1f} ms "
                       "({} frames); since the drawn size last changed: 95th {:.1f} ms, 99th {:.1f} ms ({} frames)",
                       percentile_ms(0.95), percentile_ms(0.99), intervals_s_.size(), percentile_ms(0.95, sinceChange_),
                       percentile_ms(0.99, sinceChange_), intervals_s_.size() - sinceChange_);
}

}  // namespace simit

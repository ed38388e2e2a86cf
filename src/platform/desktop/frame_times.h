// The desktop loop's frame intervals, for the report a run with a frame
// count ends with: the 95th and 99th percentile over the run after its
// first second (start-up's shader builds are not play), and over the frames
// since the drawn size last changed (where it settled). Plain logic, main
// thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace simit {

class FrameTimes {
public:
    explicit FrameTimes(int expectedFrames);
    // One frame's interval; `scaleChanged`: the drawn size changed at this frame.
    void add(double interval_s, bool scaleChanged);
    // The interval that `share` (0 to 1) of the frames from `first` on stay within, in milliseconds; 0 without frames.
    double percentile_ms(double share, std::size_t first = 0) const;
    std::string describe() const;

private:
    std::vector<double> intervals_s_;
    double elapsed_s_ = 0;
    std::size_t sinceChange_ = 0;  // index of the first frame after the last change
};

}  // namespace simit

// Watches how often frames reach the screen where the picture is drawn on the
// CPU (a browser without GPU access), and lowers the share of the screen's
// pixels drawn while frames keep missing the display's rate. The display's
// own interval is read from the frames themselves: the shortest tenth of a
// window of frames is the refresh, and a window where more than a quarter of
// the frames come well after it is missing frames. Each miss lowers the scale one step, down to
// `lowest`; the scale never rises again, so a picture that settled does not
// hunt between sizes. Plain logic on frame intervals: tests drive it. Main
// thread.
#pragma once

#include <array>

namespace simit {

class DrawScale {
public:
    static constexpr int kWindow = 90;            // frames judged together, 1.5 s at 60 Hz
    static constexpr float kStep = 0.85f;         // each step draws 0.72 of the pixels before it
    static constexpr float kMissedBy = 1.3f;      // a frame this far after the refresh is late
    static constexpr double kLongest_s = 0.25;    // a longer gap is a pause, not a slow frame

    // lowest: the smallest scale allowed (1 keeps every pixel and does nothing).
    explicit DrawScale(float lowest);

    // One frame's interval since the last; true when the scale changed.
    bool frame(double interval_s);

    float scale() const { return scale_; }
    // The last window judged a miss: the interval its latest quarter of
    // frames reached or passed, and the refresh read from it.
    double lateInterval_s() const { return lateInterval_s_; }
    double refresh_s() const { return refresh_s_; }

private:
    float lowest_;
    float scale_ = 1.0f;
    std::array<double, kWindow> intervals_{};
    int count_ = 0;
    int settling_ = 0;  // frames left out after a change, while the new size takes hold
    double lateInterval_s_ = 0, refresh_s_ = 0;
};

}  // namespace simit

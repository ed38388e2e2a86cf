// Decides how much of the screen's resolution the picture is drawn at, from
// how often frames reach the screen: while frames keep missing the display's
// rate the scale steps down, never below `lowest`; once they have been on
// time for a few seconds it steps back up, so a passing busy moment does not
// cost the picture for the rest of the session. The desktop draws its 3D
// scene at this scale (the UI keeps every pixel); the web draws its canvas at
// it.
//
// Frames are judged a window at a time. A frame is late when it comes more
// than a tenth of a refresh after the one before; a window where more than a
// quarter of the frames are late is a miss (a step down), one where at most
// one in twenty is late is on time. The refresh is the display's own where
// the platform knows it (setRefresh), else the shortest tenth of the
// window's intervals (a browser's frames come on the display's beat).
//
// It never hunts between sizes: the frames while a new size takes hold are
// left out; a size reached by a step up must then be on time as long as
// frames had to be to earn it, and where it is not it is left at once
// and earned again only by twice as long on time (so a size the machine
// cannot hold is tried ever more rarely). Where drawing smaller costs a pass
// of its own (the desktop stretches its smaller scene over the window), a
// step down must also make frames come faster: where it does not (the frames
// are held back by something else, or the pass eats the gain) it is taken
// back at once, and that size is not left again for a while, twice as long
// after each such try. Plain logic on frame intervals: tests drive it. Main
// thread.
#pragma once

#include <array>
#include <vector>

namespace simit {

class DrawScale {
public:
    static constexpr int kWindow = 60;              // frames judged together, 1 s at 60 Hz
    static constexpr float kStep = 0.85f;           // each step down draws 0.72 of the pixels before it
    static constexpr double kLate = 1.1;            // a frame this many refreshes after the last is late
    static constexpr double kLongest_s = 0.25;      // a longer gap is a pause, not a slow frame
    static constexpr int kSettlingFrames = 10;      // left out after a change, while the new size takes hold
    static constexpr double kOnTimeBeforeRise_s = 3.0;  // on time this long before a step up
    static constexpr double kFaster = 0.95;  // a step down must take a window's frames this much less time

    // Down, Up: a step; Back: a step down taken back, as it did not make frames faster.
    enum class Change { None, Down, Up, Back };

    // lowest: the smallest scale allowed (1 keeps every pixel and does nothing).
    // stepsMustHelp: a step down that does not make frames faster is taken back.
    explicit DrawScale(float lowest, bool stepsMustHelp = false);

    // The display's refresh period where the platform knows it; 0 (the
    // default) reads it from the frames. A new period starts a fresh window
    // and forgets the sizes that failed against the old one.
    void setRefresh(double period_s);
    // Starts a fresh window, after the frames settle (a resize: its frames
    // say nothing about the size being judged).
    void restart();

    // One frame's interval since the last; says whether the scale changed.
    Change frame(double interval_s);

    float scale() const { return scale_; }
    float lowest() const { return lowest_; }
    // The last window judged: the share of its frames that were late, and the refresh it was judged against.
    double lateShare() const { return lateShare_; }
    double refresh_s() const { return refresh_s_; }
    // How long frames had been on time before the last step up.
    double onTimeBeforeLastRise_s() const { return lastRiseAfter_s_; }

private:
    void judge();
    void changeTo(int level);
    float scaleAt(int level) const;

    float lowest_;
    bool stepsMustHelp_;
    int levels_ = 0;  // steps down to `lowest`
    int level_ = 0;   // 0: every pixel
    float scale_ = 1.0f;
    double knownRefresh_s_ = 0;
    std::array<double, kWindow> intervals_{};
    int count_ = 0;
    int settling_ = 0;
    double onTime_s_ = 0;    // on-time windows in a row since the last change
    double trialLeft_s_ = 0;  // after a step up: how long the new size must still hold
    bool downTrial_ = false;  // a step down waits for its first window to show it helped
    bool tookBack_ = false;
    double windowBefore_s_ = 0;        // the window that asked for the step down
    double downBlocked_s_ = 0;         // no step down for this long (one did not help)
    std::vector<double> downWait_s_;   // by level: how long a step down from it that did not help holds it
    std::vector<double> riseAfter_s_;  // by level: the time on time needed before stepping up into it
    double lateShare_ = 0, refresh_s_ = 0, lastRiseAfter_s_ = 0;
};

}  // namespace simit

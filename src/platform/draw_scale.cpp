#include "platform/draw_scale.h"

#include <algorithm>

namespace simit {

DrawScale::DrawScale(float lowest, bool stepsMustHelp)
    : lowest_(std::clamp(lowest, 0.1f, 1.0f)), stepsMustHelp_(stepsMustHelp) {
    for (float s = 1.0f; s > lowest_; s *= kStep) ++levels_;
    riseAfter_s_.assign(static_cast<std::size_t>(levels_) + 1, kOnTimeBeforeRise_s);
    downWait_s_.assign(static_cast<std::size_t>(levels_) + 1, 0);
}

float DrawScale::scaleAt(int level) const {
    if (level >= levels_) return lowest_;
    float s = 1.0f;
    for (int i = 0; i < level; ++i) s *= kStep;
    return s;
}

void DrawScale::setRefresh(double period_s) {
    const double p = period_s > 0 && period_s < kLongest_s ? period_s : 0;
    if (p == knownRefresh_s_) return;
    knownRefresh_s_ = p;
    std::fill(riseAfter_s_.begin(), riseAfter_s_.end(), kOnTimeBeforeRise_s);
    std::fill(downWait_s_.begin(), downWait_s_.end(), 0);
    onTime_s_ = 0;
    trialLeft_s_ = 0;
    downBlocked_s_ = 0;
    downTrial_ = false;
    restart();
}

void DrawScale::restart() {
    count_ = 0;
    settling_ = kSettlingFrames;
}

DrawScale::Change DrawScale::frame(double interval_s) {
    if (levels_ == 0) return Change::None;
    if (!(interval_s > 0) || interval_s > kLongest_s) return Change::None;
    if (settling_ > 0) {
        --settling_;
        return Change::None;
    }
    intervals_[static_cast<std::size_t>(count_++)] = interval_s;
    if (count_ < kWindow) return Change::None;
    count_ = 0;
    const int before = level_;
    tookBack_ = false;
    judge();
    if (level_ == before) return Change::None;
    if (tookBack_) return Change::Back;
    return level_ > before ? Change::Down : Change::Up;
}

void DrawScale::judge() {
    double refresh = knownRefresh_s_;
    if (refresh <= 0) {
        std::array<double, kWindow> sorted = intervals_;
        std::nth_element(sorted.begin(), sorted.begin() + kWindow / 10, sorted.end());
        refresh = sorted[kWindow / 10];
    }
    double seconds = 0;
    int late = 0;
    for (double i : intervals_) {
        seconds += i;
        if (i > kLate * refresh) ++late;
    }
    refresh_s_ = refresh;
    const double lateBefore = lateShare_;
    lateShare_ = static_cast<double>(late) / kWindow;
    const bool miss = late * 4 > kWindow;
    const bool onTime = late * 20 <= kWindow;
    if (downBlocked_s_ > 0) downBlocked_s_ -= seconds;

    if (downTrial_) {
        // The first window after a step down: fewer pixels must have made frames come faster.
        downTrial_ = false;
        const std::size_t from = static_cast<std::size_t>(level_ - 1);
        const bool helped = !miss || seconds < kFaster * windowBefore_s_ || lateShare_ < lateBefore - 0.1;
        if (!helped) {
            // They are held back by something else: back to the size before, which is not left again for a
            // while, twice as long at each such try.
            downWait_s_[from] = downWait_s_[from] > 0 ? downWait_s_[from] * 2 : kOnTimeBeforeRise_s;
            downBlocked_s_ = downWait_s_[from];
            onTime_s_ = 0;
            tookBack_ = true;
            changeTo(level_ - 1);
            return;
        }
        downWait_s_[from] = 0;
    }
    // A size reached by a step up must be on time while on trial, not merely short of a miss: one
    // whose frames keep coming a little late (more than one in twenty, fewer than a quarter) does
    // not hold the display's rate either, and would otherwise be kept for good.
    const bool trialFailed = trialLeft_s_ > 0 && !onTime;
    if (miss || trialFailed) {
        // A step up that could not hold as long as it waited: back down, and that size waits twice as long next time.
        if (trialLeft_s_ > 0) riseAfter_s_[static_cast<std::size_t>(level_)] *= 2;
        trialLeft_s_ = 0;
        onTime_s_ = 0;
        if (level_ < levels_ && downBlocked_s_ <= 0) {
            windowBefore_s_ = seconds;
            downTrial_ = stepsMustHelp_;
            changeTo(level_ + 1);
        }
        return;
    }
    if (trialLeft_s_ > 0) {
        trialLeft_s_ -= seconds;
        // The size held: after a later step down it is tried again as soon as ever.
        if (trialLeft_s_ <= 0) riseAfter_s_[static_cast<std::size_t>(level_)] = kOnTimeBeforeRise_s;
    }
    onTime_s_ = onTime ? onTime_s_ + seconds : 0;
    const double wait_s = level_ > 0 ? riseAfter_s_[static_cast<std::size_t>(level_ - 1)] : 0;
    if (level_ > 0 && trialLeft_s_ <= 0 && onTime_s_ >= wait_s) {
        lastRiseAfter_s_ = onTime_s_;
        onTime_s_ = 0;
        trialLeft_s_ = wait_s;
        changeTo(level_ - 1);
    }
}

void DrawScale::changeTo(int level) {
    level_ = std::clamp(level, 0, levels_);
    scale_ = scaleAt(level_);
    settling_ = kSettlingFrames;
    count_ = 0;
}

}  // namespace simit

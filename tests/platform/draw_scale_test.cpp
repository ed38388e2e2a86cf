#include "platform/draw_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace simit {
namespace {

constexpr double kVsync = 1.0 / 60;
constexpr double kFast = 1.0 / 144;

// Feeds `frames` intervals cycling through `pattern`; returns how many times the scale changed.
int feed(DrawScale& s, const std::vector<double>& pattern, int frames) {
    int changes = 0;
    for (int i = 0; i < frames; ++i)
        changes += s.frame(pattern[static_cast<std::size_t>(i) % pattern.size()]) != DrawScale::Change::None ? 1 : 0;
    return changes;
}

struct Pattern {
    const char* what;
    std::vector<double> pattern;
    int frames;
    float lowest;
    float scale;  // expected after the frames
};

TEST(DrawScale, FixedPatternsOfFrameIntervals) {
    const int w = DrawScale::kWindow;
    const float s = DrawScale::kStep;
    const Pattern cases[] = {
        {"every frame on time", {kVsync}, 10 * w, 0.5f, 1.0f},
        {"one frame in five late", {kVsync, kVsync, kVsync, kVsync, 2 * kVsync}, 10 * w, 0.5f, 1.0f},
        {"one frame in three late", {kVsync, kVsync, 2 * kVsync}, w, 0.5f, s},
        {"at 144 Hz, on time", {kFast}, 10 * w, 0.5f, 1.0f},
        {"every other refresh, one window", {kVsync, 2 * kVsync, 2 * kVsync}, w, 0.5f, s},
        {"every other refresh, until the floor", {kVsync, 2 * kVsync, 2 * kVsync}, 40 * w, 0.5f, 0.5f},
        {"a window less one frame is not judged", {kVsync, 2 * kVsync, 2 * kVsync}, w - 1, 0.5f, 1.0f},
        {"gaps of a paused page are not frames", {kVsync, 1.0, 3.0}, 10 * w, 0.5f, 1.0f},
        {"zero and negative intervals are ignored", {kVsync, 0.0, -1.0}, 10 * w, 0.5f, 1.0f},
        {"lowest 1 never changes", {kVsync, 2 * kVsync, 2 * kVsync}, 10 * w, 1.0f, 1.0f},
    };
    for (const Pattern& c : cases) {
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
    EXPECT_NEAR(d.lateShare(), 2.0 / 3, 1e-9);
    // The frames while the new size takes hold, and one whole window after them.
    EXPECT_EQ(feed(d, late, DrawScale::kSettlingFrames + DrawScale::kWindow - 1), 0);
    EXPECT_EQ(feed(d, late, 1), 1);
    // A resize in the middle of a window: that window is dropped and a fresh one waits for the frames to settle.
    feed(d, late, DrawScale::kSettlingFrames + DrawScale::kWindow / 2);
    d.restart();
    EXPECT_EQ(feed(d, late, DrawScale::kSettlingFrames + DrawScale::kWindow - 1), 0);
    EXPECT_EQ(feed(d, late, 1), 1);
}

// A machine and its display, frame after frame: each frame's work takes
// work(t, scale) seconds, and the frame is shown on the display's beat (a
// browser, a swap that waits) or, paced as the desktop loop is where the swap
// does not wait, one refresh after the last or at once when it is late.
struct Machine {
    std::function<double(double t)> refresh_s;
    std::function<double(double t, float scale)> work_s;
    bool onTheBeat = false;
    bool refreshKnown = false;  // told to the rule, as the desktop does (and again when it changes)
    // Extra intervals at given times, before the frame of that moment (a resize's long frames).
    std::function<std::vector<double>(double t)> extra = [](double) { return std::vector<double>{}; };
    bool restartOnExtra = false;  // the loop restarts the rule at each (a resize)
};

struct Step {
    double at_s;
    float scale;
};

std::vector<Step> play(DrawScale& d, const Machine& m, double seconds) {
    std::vector<Step> steps;
    double t = 0, lastRefresh = 0;
    while (t < seconds) {
        const double refresh = m.refresh_s(t);
        if (m.refreshKnown && refresh != lastRefresh) d.setRefresh(refresh);
        lastRefresh = refresh;
        std::vector<double> intervals = m.extra(t);
        if (m.restartOnExtra && !intervals.empty()) d.restart();
        const double work = m.work_s(t, d.scale());
        intervals.push_back(m.onTheBeat ? std::ceil(work / refresh - 1e-9) * refresh : std::max(refresh, work));
        for (double i : intervals) {
            t += i;
            if (d.frame(i) != DrawScale::Change::None) steps.push_back({t, d.scale()});
        }
    }
    return steps;
}

int changesBetween(const std::vector<Step>& steps, double from_s, double to_s) {
    int n = 0;
    for (const Step& s : steps) n += s.at_s >= from_s && s.at_s < to_s ? 1 : 0;
    return n;
}

double at60(double) { return kVsync; }

struct Session {
    const char* what;
    Machine machine;
    double seconds;
    float scale;        // at the end
    int mostChanges;    // over the whole session
    int lastHalfMost;   // in its second half: where it settled, only the ever rarer tries of another size
    bool stepsMustHelp = false;  // as on the desktop, where drawing smaller costs a pass of its own
};

std::string traceOf(const std::vector<Step>& steps) {
    std::string trace;
    for (const Step& st : steps) trace += " " + std::to_string(st.at_s).substr(0, 6) + "s:" + std::to_string(st.scale).substr(0, 5);
    return trace;
}

const auto steady = [](double ms) { return [ms](double, float) { return ms / 1000; }; };
// Work that grows with the pixels drawn.
const auto pixels = [](double msAtWhole) {
    return [msAtWhole](double, float scale) { return msAtWhole / 1000 * scale * scale; };
};
// Frames that alternate between light and heavy work (as a browser's do), growing with the pixels drawn.
const auto alternating = [](double lightMs, double heavyMs) {
    return [lightMs, heavyMs, odd = false](double, float scale) mutable {
        odd = !odd;
        return (odd ? heavyMs : lightMs) / 1000 * scale * scale;
    };
};
const auto busyBetween = [](double from_s, double to_s) {
    return [from_s, to_s](double t, float) { return t >= from_s && t < to_s ? 0.025 : 0.008; };
};
// A busy start, then a whole size a little too slow: one frame in eight late
// at every pixel (neither on time nor a miss), all on time one step down.
const auto slightlyTooSlowAfter = [](double busyUntil_s) {
    return [busyUntil_s, n = 0](double t, float scale) mutable {
        const double ms = t < busyUntil_s ? 25 : ++n % 8 == 0 ? 20 : 14;
        return ms / 1000 * scale * scale;
    };
};
const auto draggedAt10 = [](double before_s, double after_s) {
    return [before_s, after_s](double t) { return t < 10 ? before_s : after_s; };
};

TEST(DrawScale, StepsDownWhileFramesMissAndBackUpOnceTheyHoldTheRate) {
    const float s = DrawScale::kStep;
    const Session sessions[] = {
        {"on time from the start", {at60, steady(10)}, 60, 1.0f, 0, 0},
        {"on the display's beat, on time", {at60, steady(15), true}, 60, 1.0f, 0, 0},
        {"a busy moment costs the picture only while it lasts", {at60, busyBetween(5, 8), false, true}, 60, 1.0f, 6,
         0},
        {"a busy moment on the display's beat (a browser)", {at60, busyBetween(5, 8), true}, 60, 1.0f, 6, 0},
        {"the whole size too slow for the display, the next one holds", {at60, pixels(20), false, true}, 300, s, 14,
         2},
        {"a driver that says vsync holds while its first frames come at once",
         {at60, steady(8), false, true,
          [](double t) { return t < 0.01 ? std::vector<double>(30, 0.001) : std::vector<double>{}; }},
         60, 1.0f, 0, 0},
        {"dragged to a 144 Hz display the desktop is told of", {draggedAt10(kVsync, kFast), pixels(9), true, true}, 58,
         s, 8, 2},
        {"dragged to a 144 Hz display a browser reads from its frames",
         {draggedAt10(kVsync, kFast), alternating(5, 10), true}, 58, s * s, 8, 2},
        {"dragged back to a 60 Hz display, which the whole size holds",
         {draggedAt10(kFast, kVsync), pixels(9), true, true}, 60, 1.0f, 8, 0},
        {"steps that help, where each must", {at60, pixels(20), false, true}, 300, s, 14, 2, true},
        {"a smaller size whose own pass costs more than it saves",
         {at60, [](double, float scale) { return (6 + 14.0 * scale * scale + (scale < 1 ? 5 : 0)) / 1000; }, false, true},
         300, 1.0f, 14, 2, true},
        {"frames held back by something else than the pixels", {at60, steady(25), false, true}, 300, 1.0f, 14, 2, true},
        {"a whole size a little too slow is not kept after a step up to it",
         {at60, slightlyTooSlowAfter(2), false, true}, 120, s, 12, 2, true},
        {"resized just after a step down",
         {at60, [](double t, float) { return t < 3 ? 0.025 : 0.008; }, false, true,
          [](double t) { return t >= 3 && t < 3.2 ? std::vector<double>{0.08} : std::vector<double>{}; }, true},
         60, 1.0f, 4, 0},
    };
    for (const Session& r : sessions) {
        DrawScale d(0.5f, r.stepsMustHelp);
        const std::vector<Step> steps = play(d, r.machine, r.seconds);
        const std::string trace = traceOf(steps);
        EXPECT_FLOAT_EQ(d.scale(), r.scale) << r.what << trace;
        EXPECT_LE(static_cast<int>(steps.size()), r.mostChanges) << r.what << trace;
        EXPECT_LE(changesBetween(steps, r.seconds / 2, r.seconds + 1), r.lastHalfMost) << r.what << trace;
    }
}

// A size the machine cannot hold is tried ever more rarely: each try waits
// about twice as long as the one before, so the tries die out instead of
// beating at a steady rate.
TEST(DrawScale, ASizeThatCannotHoldIsTriedEverMoreRarely) {
    DrawScale d(0.5f);
    const std::vector<Step> steps = play(d, {at60, pixels(20), false, true}, 400);
    // The time on time before each try: from the step down before it.
    std::vector<double> waits;
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].scale == 1.0f) waits.push_back(steps[i].at_s - steps[i - 1].at_s);
    ASSERT_GE(waits.size(), 4u) << traceOf(steps);
    EXPECT_GE(waits[0], DrawScale::kOnTimeBeforeRise_s);
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_GE(waits[i], 1.8 * waits[i - 1]) << traceOf(steps);
    // Each try is taken back within its first window and the frames that settle it.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].scale == 1.0f) {
            EXPECT_LT(steps[i + 1].at_s - steps[i].at_s, 1.5) << traceOf(steps);
        }
    }
}

// A new display rate (the window dragged to another monitor): the rule reacts
// within a second of it and then holds.
TEST(DrawScale, SettlesWithinASecondOfANewDisplayRate) {
    DrawScale d(0.5f);
    const std::vector<Step> steps = play(d, {draggedAt10(kVsync, kFast), pixels(9), true, true}, 14);
    ASSERT_EQ(steps.size(), 1u) << traceOf(steps);
    EXPECT_LT(steps[0].at_s, 11.0);
    EXPECT_FLOAT_EQ(steps[0].scale, DrawScale::kStep);
}

}  // namespace
}  // namespace simit

// The feel's vocabulary: an effect's envelope read against the time it has run,
// the shake it trembles with, and a value that approaches its target.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/envelope.h"

using namespace simit;

namespace {

TEST(Envelope, TimeAgainstValue) {
    // One effect of half a second, stepped by uneven frames: after each step, what it reads.
    struct Row {
        float dt;
        bool done;
        float progress;
        float risingOutQuad;  // 1 - (1 - p)^2
        float fadingInQuad;   // 1 - p^2
    };
    // The rows run on one envelope, so each depends on those before it. By the fourth the time is
    // 0.125 + 0.125 + 0.2 = 0.45 s, and 0.45 / 0.5 gives progress 0.9: rising is 1 - 0.1^2 = 0.99
    // and fading is 1 - 0.9^2 = 0.19.
    const Row rows[] = {
        {0.0f, false, 0.0f, 0.0f, 1.0f},     {0.125f, false, 0.25f, 0.4375f, 0.9375f},
        {0.125f, false, 0.5f, 0.75f, 0.75f}, {0.2f, false, 0.9f, 0.99f, 0.19f},
        {0.05f, true, 1.0f, 1.0f, 0.0f},     {0.3f, true, 1.0f, 1.0f, 0.0f},  // past its end it stays there
    };
    Envelope e(0.5f);
    EXPECT_TRUE(e.done()) << "an envelope shows nothing until it is started";
    EXPECT_EQ(e.progress(), 1.0f);
    e.start();
    float t = 0;
    for (const Row& r : rows) {
        e.step(r.dt);
        t += r.dt;
        SCOPED_TRACE(testing::Message() << "at " << t << " s");
        EXPECT_EQ(e.done(), r.done);
        // Age is not clamped as progress is: after the last row it reads 0.8 s although the life
        // is 0.5 s.
        EXPECT_NEAR(e.age_s(), t, 1e-6f);
        EXPECT_NEAR(e.progress(), r.progress, 1e-6f);
        EXPECT_NEAR(e.rising(Ease::OutQuad), r.risingOutQuad, 1e-5f);
        EXPECT_NEAR(e.fading(Ease::InQuad), r.fadingInQuad, 1e-5f);
    }
}

TEST(Envelope, StartingAgainBeginsAfreshWithTheLifeItIsGiven) {
    Envelope e(0.5f);
    e.start();
    e.step(0.4f);
    // The new life replaces the old one along with the age. One second later progress is 1.0 / 2.0
    // = 0.5; had the life of 0.5 s stayed, it would read 1.
    e.start(2.0f);
    EXPECT_FALSE(e.done());
    EXPECT_EQ(e.age_s(), 0.0f);
    e.step(1.0f);
    EXPECT_NEAR(e.progress(), 0.5f, 1e-6f);
    e.start(0.0f);
    EXPECT_TRUE(e.done()) << "a life of nothing is over as it starts";
    EXPECT_EQ(e.progress(), 1.0f);
}

TEST(Shake, EachAxisIsItsWeightedSineTimesTheAmplitude) {
    // The three vectors are the weights, the angular speeds in radians a second and the phases.
    // Weight 0 on z must silence that axis exactly, whatever its speed and phase.
    const Shake s{{1, 0.5f, 0}, {10, 20, 30}, {0, 1, 2}};
    struct Row {
        float age_s, amplitude;
    };
    for (const Row r : {Row{0, 1}, Row{0.1f, 0.5f}, Row{0.37f, 2}, Row{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "age " << r.age_s << " amplitude " << r.amplitude);
        const Vector3 v = s.at(r.age_s, r.amplitude);
        EXPECT_NEAR(v.x, r.amplitude * std::sin(r.age_s * 10), 1e-6f);
        EXPECT_NEAR(v.y, r.amplitude * 0.5f * std::sin(r.age_s * 20 + 1), 1e-6f);
        EXPECT_EQ(v.z, 0.0f);
    }
}

TEST(Approach, MovesByAtMostItsStepAndStopsAtTheTarget) {
    struct Row {
        float value, target, step, expected;
    };
    // A step that would overshoot lands on the target: 0.9 + 0.25 would be 1.15 and gives 1. The
    // second line does the same downward, and a step of 0 leaves the value alone.
    const Row rows[] = {
        {0, 1, 0.25f, 0.25f}, {0.9f, 1, 0.25f, 1},  {1, 1, 0.25f, 1},
        {1, 0, 0.25f, 0.75f}, {0.1f, 0, 0.25f, 0},  {0.5f, 0.5f, 0, 0.5f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(approach(r.value, r.target, r.step), r.expected)
            << r.value << " toward " << r.target << " by " << r.step;
}

}  // namespace

// The easing curves as a table: where each starts and ends, and its shape between.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ease.h"

using namespace simit;

namespace {

TEST(Easing, EachCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    struct Case {
        Ease ease;
        const char* name;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", 0.25f, 0.25f},
        {Ease::Linear, "Linear", 0.5f, 0.5f},
        {Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
        {Ease::OutQuad, "OutQuad", 0.25f, 0.4375f},
        {Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
        {Ease::InQuad, "InQuad", 0.5f, 0.25f},
        {Ease::InCubic, "InCubic", 0.5f, 0.125f},
        {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
        {Ease::InOutQuad, "InOutQuad", 0.75f, 0.875f},
        // InBack first pulls back below zero (overshoot 1.70158).
        {Ease::InBack, "InBack", 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.ease, 0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(ease(c.ease, 1.0f), 1.0f, 1e-6f) << c.name;
        EXPECT_NEAR(ease(c.ease, c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
    }
}

}  // namespace

// The portable trigonometry against the C library's (close to it everywhere play goes), its
// special values, and the exact bits that replays of this version are played with.
#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/random.h"

namespace {

using namespace simit;

// Steps of one ulp between two finite floats of the same sign, or a large number.
std::int64_t ulps(float a, float b) {
    // Needed for 0.0f and -0.0f, which are equal although their bits are far apart.
    if (a == b) return 0;
    if (std::signbit(a) != std::signbit(b))
        return std::abs(std::bit_cast<std::int32_t>(a)) + std::abs(std::bit_cast<std::int32_t>(b));
    // For floats of one sign, neighbouring values have neighbouring bit patterns, so the
    // difference counts the steps between them: 1.0f is 0x3f800000 and the next float is
    // 0x3f800001, one step. The first operand is widened so that the subtraction is done in 64
    // bits.
    return std::abs(static_cast<std::int64_t>(std::bit_cast<std::int32_t>(a)) - std::bit_cast<std::int32_t>(b));
}

// The reference for each function is the double version rounded to float. One worst value is
// shared by all of them, so a failure at the end does not tell which function drifted.
TEST(PortableMath, WithinAnUlpOfTheDoublePrecisionLibraryOverThePlayRange) {
    std::int64_t worst = 0;
    for (int i = 0; i <= 200000; ++i) {
        // Runs from -60 to 60 in steps of 0.0006.
        const float x = -60.0f + 0.0006f * static_cast<float>(i);
        const double d = x;
        worst = std::max(worst, ulps(portable::sin(x), static_cast<float>(std::sin(d))));
        worst = std::max(worst, ulps(portable::cos(x), static_cast<float>(std::cos(d))));
        worst = std::max(worst, ulps(portable::atan(x), static_cast<float>(std::atan(d))));
        float sine = 0, cosine = 0;
        portable::sincos(x, sine, cosine);
        // sincos must match the separate calls bit for bit, not just closely, so that callers can
        // switch between them without changing a result.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(sine), std::bit_cast<std::uint32_t>(portable::sin(x))) << x;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(cosine), std::bit_cast<std::uint32_t>(portable::cos(x))) << x;
        // A slanted line of points from about (-60, -25.2) to (60, 19.2), which crosses both axes.
        const float y = 0.37f * x - 3;
        worst = std::max(worst, ulps(portable::atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), d))));
        if (std::fabs(std::cos(d)) > 1e-3)  // the tangent's poles aside
            worst = std::max(worst, ulps(portable::tan(x), static_cast<float>(std::tan(d))));
    }
    // Covers the whole domain from -1 to 1, both ends included, in steps of 0.0001.
    for (int i = -10000; i <= 10000; ++i) {
        const float x = static_cast<float>(i) / 10000.0f;
        worst = std::max(worst, ulps(portable::asin(x), static_cast<float>(std::asin(static_cast<double>(x)))));
        worst = std::max(worst, ulps(portable::acos(x), static_cast<float>(std::acos(static_cast<double>(x)))));
    }
    EXPECT_LE(worst, 1);
}

TEST(PortableMath, ZerosInfinitiesAndNaNsAsTheCLibraryGivesThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Checks the sign bit, as -0.0f == 0.0f would hide a lost sign.
    EXPECT_TRUE(std::signbit(portable::sin(-0.0f)));
    EXPECT_EQ(portable::cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(portable::sin(inf)));
    EXPECT_TRUE(std::isnan(portable::cos(nan)));
    EXPECT_TRUE(std::isnan(portable::asin(1.5f)));
    EXPECT_TRUE(std::isnan(portable::acos(-1.0001f)));
    EXPECT_TRUE(std::isnan(portable::atan2(nan, 1.0f)));
    struct Case {
        float y, x;
    };
    // Signed zeros choose the result: atan2(0, -0) is pi while atan2(-0, -0) is -pi. NaN is
    // checked apart from this table because it never equals itself.
    for (const Case c : {Case{0.0f, 0.0f}, Case{-0.0f, 0.0f}, Case{0.0f, -0.0f}, Case{-0.0f, -0.0f}, Case{1.0f, 0.0f},
                         Case{-1.0f, -0.0f}, Case{0.0f, -3.0f}, Case{-0.0f, -3.0f}, Case{inf, inf}, Case{-inf, -inf},
                         Case{2.0f, -inf}, Case{-2.0f, inf}, Case{inf, 5.0f}}) {
        const float got = portable::atan2(c.y, c.x), want = std::atan2(c.y, c.x);
        EXPECT_EQ(got, want) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.y << ", " << c.x;
    }
    EXPECT_EQ(portable::atan(inf), std::atan(inf));
    EXPECT_EQ(portable::asin(1.0f), std::asin(1.0f));
    EXPECT_EQ(portable::acos(-1.0f), std::acos(-1.0f));
}

// A replay recorded by this version is played back with these very bits on every build; a
// change to any of them changes how recorded runs unfold, and needs a new game version.
TEST(PortableMath, TheBitsEveryBuildGives) {
    // The expected results are kept as bit patterns, so no rounding of a decimal literal comes
    // into the comparison. At 3.1415927f, which lies just above pi, the sine is a tiny negative
    // number and the cosine is -1, so the tangent has the same bits as the sine except for the
    // sign.
    struct Case {
        float x;
        std::uint32_t sin, cos, tan, atan;
    };
    for (const Case c : {Case{0.5f, 0x3ef57744, 0x3f60a940, 0x3f0bda7b, 0x3eed6338},
                         Case{1.0f, 0x3f576aa4, 0x3f0a5140, 0x3fc75923, 0x3f490fdb},
                         Case{-2.5f, 0xbf193578, 0xbf4d17bf, 0x3f3f3cda, 0xbf985b6c},
                         Case{3.1415927f, 0xb3bbbd2e, 0xbf800000, 0x33bbbd2e, 0x3fa19dc5},
                         Case{100.0f, 0xbf01a12e, 0x3f5cc0ee, 0xbf1653a7, 0x3fc7c82f}}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::sin(c.x)), c.sin) << c.x;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::cos(c.x)), c.cos) << c.x;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::tan(c.x)), c.tan) << c.x;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::atan(c.x)), c.atan) << c.x;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::atan2(3.0f, -4.0f)), 0x401fe0bbu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::asin(0.3f)), 0x3e9c00adu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(portable::acos(-0.6f)), 0x400db70du);
}

TEST(RandomDraws, TheSequenceEveryBuildGives) {
    // All draws come from one generator, so their order is part of the expectation: a draw added
    // or moved changes those after it.
    Random r(7);
    EXPECT_EQ(r.range(0, 100), 15);
    EXPECT_EQ(r.range(-5, 5), -5);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.range(0.4f, 0.9f)), 0x3eeadba9u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.bell(0, 2)), 0x3fafc870u);
    EXPECT_EQ(r.bits(), 0x4dd3484f06240dc9ull);
    EXPECT_EQ(mixBits(20270105), 0xfc0e69fcba6e91f1ull);
}

TEST(RandomDraws, RangesKeepTheirEndsAndTheBellItsSpread) {
    Random r(3);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    int lowest = 100, highest = -100;
    double sum = 0, squares = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        // The upper end is left out for integers: range(-2, 3) gives -2 to 2, as the checks after
        // the loop require. The float form below may touch both ends.
        const int k = r.range(-2, 3);
        lowest = std::min(lowest, k);
        highest = std::max(highest, k);
        const float f = r.range(0.4f, 0.9f);
        ASSERT_GE(f, 0.4f);
        ASSERT_LE(f, 0.9f);
        const float b = r.bell(1.0f, 2.0f);
        // The limit of 12 is six times the spread of 2.
        ASSERT_LE(std::fabs(b - 1.0f), 12.0f);
        sum += b;
        squares += (b - 1.0) * (b - 1.0);
    }
    EXPECT_EQ(lowest, -2);
    EXPECT_EQ(highest, 2);
    // The mean of 20000 draws with spread 2 has a standard error of about 0.014, so 0.05 leaves
    // some room. The seed is fixed, so the outcome does not vary from run to run.
    EXPECT_NEAR(sum / kDraws, 1.0, 0.05);
    EXPECT_NEAR(std::sqrt(squares / kDraws), 2.0, 0.05);
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its start";
}

}  // namespace

// Numbers to and from text: the whole text is the number, and what is written reads back.
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace simit {
namespace {

// Both forms: <charconv>'s, and the strtod one of a library without floating-point charconv.
template <typename Parse>
void expectWholeNumbersOnly(Parse parse) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"2", true, 2},     {"-0.5", true, -0.5}, {"1e3", true, 1000}, {"0.9", true, 0.9},
                 {"", false, 0},     {" 1", false, 0},     {"1 ", false, 0},    {"+1", false, 0},
                 {"0x10", false, 0}, {"1.5kg", false, 0},  {"abc", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        EXPECT_EQ(parse(c.text, v), c.ok);
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value);
        else EXPECT_EQ(v, -99);
    }
}

TEST(NumberTextTest, ParsesOnlyAWholeNumber) {
    expectWholeNumbersOnly([](std::string_view t, double& v) { return parseNumber(t, v); });
    expectWholeNumbersOnly([](std::string_view t, double& v) { return number_text::parseFloat(t, v); });
    int i = 0;
    EXPECT_TRUE(parseNumber("-12", i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(parseNumber("1.5", i));
}

TEST(NumberTextTest, WrittenFloatsReadBackExactly) {
    for (const float f : {0.1f, 1.0f / 3.0f, 0.75f, -2.5e-7f, 123456.78f, 0.0f}) {
        float back = -1;
        ASSERT_TRUE(parseNumber(formatNumber(f), back)) << formatNumber(f);
        EXPECT_EQ(back, f);
        ASSERT_TRUE(number_text::parseFloat(number_text::formatFloat(f), back)) << number_text::formatFloat(f);
        EXPECT_EQ(back, f);
    }
    EXPECT_EQ(formatNumber(0.75f), "0.75");
    EXPECT_EQ(number_text::formatFloat(0.1f), "0.1");  // the shortest that reads back, not 0.100000001
    EXPECT_EQ(formatNumber(42), "42");
}

}  // namespace
}  // namespace simit

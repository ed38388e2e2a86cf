/*
 * Checks Base64 encoding and decoding against known pairs, by round trips and with damaged input.
 * Decoding returns either the bytes or an error code with a message, so each test asserts success
 * before it reads the bytes. Decoded bytes are turned into a string where they are compared with
 * text or decoded again.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simit::base64 {
namespace {

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The lengths cover groups with no, one and two pads. The last pair is made of the values 62 and
// 63 in turn, the only ones written as + and /.
const std::pair<std::string, std::string> kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xFB\xFF\xBF", "+/+/"},
};

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    for (const auto& [plain, encoded] : kVectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(encode(plain), encoded);
        const auto r = decode(encoded);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(asText(*r), plain);
    }
}

TEST(Base64, RoundTripsEveryByte) {
    std::vector<std::uint8_t> bytes;
    // Seven is odd, so i * 7 passes through all 256 byte values in each round. Three rounds put
    // each value at all three places of a group, and the one extra byte forces two pads.
    for (int i = 0; i < 256 * 3 + 1; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const auto r = decode(encode(bytes));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, bytes);
}

TEST(Base64, SkipsWhitespaceOfLineWrappedText) {
    for (const std::string text : {"Zm9v\nYmFy", "Zm9v\r\nYmFy\r\n", " Zm 9v\tYm Fy ", "Zm9vYg=\n="}) {
        SCOPED_TRACE(text);
        const auto r = decode(text);
        ASSERT_TRUE(r.ok()) << r.message();
        // Only the last text has pads, with a line break between them, and it decodes to the
        // shorter word.
        EXPECT_EQ(asText(*r), text.find('=') == std::string::npos ? "foobar" : "foob");
    }
}

TEST(Base64, RefusesInvalidCharactersAndBadPadding) {
    const std::string cases[] = {
        "Zm9",             // not a multiple of four
        "Zg",              // padding left out
        "Zm9v=",           // padding beyond a whole group
        "Z===",            // three pads
        "====",
        "=Zm9",
        "Zm=v",            // data after a pad inside a group
        "Zg==Zm9v",        // data after the padded group
        "Zg==Zg==",
        "Zm9v!",
        "Zm-v",            // the URL-safe alphabet is not this one
        "Zm_v",
        "Zm9v\xC3\xA7",    // non-ASCII
        std::string("Zm\0v", 4),
        "Zm9v.YmFy",
    };
    for (const auto& text : cases) {
        // Prints the text escaped, so the zero byte and the non-ASCII case stay readable in a
        // failure.
        SCOPED_TRACE(testing::PrintToString(text));
        const auto r = decode(text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.code(), ErrorCode::Malformed);
        EXPECT_FALSE(r.message().empty());
    }
    // Offsets count from zero: the four good characters take 0 to 3.
    EXPECT_NE(decode("Zm9v!").message().find("offset 4"), std::string::npos) << decode("Zm9v!").message();
}

TEST(Base64, DecodesTheTwoLayersOfAPicture) {
    // The data holds line breaks of its own. Whitespace is skipped only in encoded text, so these
    // must survive both layers.
    const std::string picture = "\x89PNG\r\n\x1A\n-fake";
    const std::string twice = encode(encode(picture));
    const auto outer = decode(twice);
    ASSERT_TRUE(outer.ok());
    const auto inner = decode(asText(*outer));
    ASSERT_TRUE(inner.ok());
    EXPECT_EQ(asText(*inner), picture);
}

}  // namespace
}  // namespace simit::base64

#include "platform/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simit::base64 {
namespace {

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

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
        const DecodeResult r = decode(encoded);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(asText(r.bytes), plain);
    }
}

TEST(Base64, RoundTripsEveryByte) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256 * 3 + 1; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const DecodeResult r = decode(encode(bytes));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, bytes);
}

TEST(Base64, SkipsWhitespaceOfLineWrappedText) {
    for (const std::string text : {"Zm9v\nYmFy", "Zm9v\r\nYmFy\r\n", " Zm 9v\tYm Fy ", "Zm9vYg=\n="}) {
        SCOPED_TRACE(text);
        const DecodeResult r = decode(text);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(asText(r.bytes), text.find('=') == std::string::npos ? "foobar" : "foob");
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
        SCOPED_TRACE(testing::PrintToString(text));
        const DecodeResult r = decode(text);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.bytes.empty());
    }
    EXPECT_NE(decode("Zm9v!").error.find("offset 4"), std::string::npos) << decode("Zm9v!").error;
}

TEST(Base64, DecodesTheTwoLayersOfAPicture) {
    const std::string picture = "\x89PNG\r\n\x1A\n-fake";
    const std::string twice = encode(encode(picture));
    const DecodeResult outer = decode(twice);
    ASSERT_TRUE(outer.ok());
    const DecodeResult inner = decode(asText(outer.bytes));
    ASSERT_TRUE(inner.ok());
    EXPECT_EQ(asText(inner.bytes), picture);
}

}  // namespace
}  // namespace simit::base64

/*
 * Exercises the JSON code from three sides: parse turns text into a Document or refuses it, Value
 * reads that document leniently, and Writer builds compact text. Most tests walk a table and name
 * the current row with SCOPED_TRACE, so a failure points at its input. Refusals carry a code,
 * Malformed for bad text or nesting and TooLarge for size, while reads of absent or unsuitable
 * values give empty or zero results instead of errors. One test feeds Writer output back through
 * parse to tie both ends together, and the last one checks that out-of-place Writer calls are
 * logged and leave the text incomplete.
 */
#include "platform/json.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace simit::json {
namespace {

// The ends of the int range, where asInt is expected to stop when a number lies beyond them.
constexpr int kMax = INT_MAX;
constexpr int kMin = INT_MIN;

// ---- parsing ----

struct GoodCase {
    std::string text;
    Kind kind;
    // Counts only the direct children of the root, so {"a":1,"b":{"c":[2]}} expects 2. It is 0 for
    // scalars, including a string that has characters in it.
    std::size_t size;
};

TEST(JsonParse, AcceptsWellFormedText) {
    const GoodCase cases[] = {
        {"{}", Kind::Object, 0},
        {"[]", Kind::Array, 0},
        {" \t\r\n[1, \"a\", null, true, false, {}, []] \n", Kind::Array, 7},
        {R"({"a":1,"b":{"c":[2]}})", Kind::Object, 2},
        {"\"text\"", Kind::String, 0},
        {"-0.5e-3", Kind::Number, 0},
        {"null", Kind::Null, 0},
        {"\xEF\xBB\xBF{\"bom\":1}", Kind::Object, 1},  // a byte-order mark is skipped
        {R"(["\u00e7\ud83d\ude00"])", Kind::Array, 1},
        {R"({"k":"ğüşİıöç"})", Kind::Object, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Document> r = parse(c.text);
        // Asserts instead of expecting, since the lines below reach into the document, which a
        // failed result does not hold.
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r->root().kind(), c.kind);
        EXPECT_EQ(r->root().size(), c.size);
    }
}

TEST(JsonParse, RefusesMalformedTextWithAMessage) {
    // The last two rows pass an explicit length because a plain literal would end at its embedded
    // zero byte. {} NUL {} is 5 bytes, and the parser must not take the first {} as the whole
    // text.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{'a':1}",
        "tru",
        "01",
        "1 2",
        "{} x",
        "[NaN]",
        "[1e400]",  // beyond double's range
        "[-1e309]",
        "[Infinity]",
        "// comment\n{}",
        "\"unterminated",
        "\"bad \\q escape\"",
        "\"raw \x01 control\"",
        "\"bad \xFF utf-8\"",
        "\"overlong \xC0\xAF\"",
        "\"lone surrogate \\ud800\"",
        "\"lone low surrogate \\ude00\"",
        "{\"\\udfff\":1}",
        "\"raw surrogate \xED\xA0\x80\"",
        std::string("{}\0{}", 5),
        std::string("[\"a\0b\"]", 7),
    };
    for (const auto& text : cases) {
        // PrintToString escapes the zero bytes, control characters and broken UTF-8 in these rows,
        // which would garble or cut a raw trace.
        SCOPED_TRACE(testing::PrintToString(text));
        const Result<Document> r = parse(text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.code(), ErrorCode::Malformed);
        EXPECT_FALSE(r.message().empty());
    }
}

TEST(JsonParse, CapsNestingDepth) {
    // Builds balanced brackets, so nested(3) is [[[]]] and depth is the only thing that can be
    // wrong with the text.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parse(nested(64)).ok());
    const Result<Document> deep = parse(nested(65));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.code(), ErrorCode::Malformed);
    EXPECT_NE(deep.message().find("deeper than 64"), std::string::npos) << deep.message();

    // Far beyond any stack: refused without recursion.
    EXPECT_FALSE(parse(std::string(1'000'000, '[')).ok());
    // Objects and arrays share one depth count. The text below opens two objects and an array,
    // which is exactly 3 and passes, while four arrays do not.
    EXPECT_FALSE(parse(nested(4), ParseLimits{.maxDepth = 3}).ok());
    EXPECT_TRUE(parse(R"({"a":{"b":[1]}})", ParseLimits{.maxDepth = 3}).ok());
}

TEST(JsonParse, CapsTextSize) {
    const std::string text = "[" + std::string(100, ' ') + "]";
    // The limit is inclusive and counts whitespace too: the text is 102 bytes, so a limit of 102
    // passes and 101 is refused.
    EXPECT_TRUE(parse(text, ParseLimits{.maxBytes = text.size()}).ok());
    const Result<Document> r = parse(text, ParseLimits{.maxBytes = text.size() - 1});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.code(), ErrorCode::TooLarge);
    EXPECT_NE(r.message().find("over the limit"), std::string::npos) << r.message();
}

// ---- reading ----

TEST(JsonRead, LooksUpKeysAndElements) {
    const Result<Document> r = parse(R"({"a":"x","list":[10,"y"],"dup":1,"dup":2,"n":5})");
    ASSERT_TRUE(r.ok());
    const Value root = r->root();
    EXPECT_EQ(root["a"].str(), "x");
    EXPECT_EQ(root.keyAt(0), "a");
    EXPECT_EQ(root.keyAt(1), "list");
    // On an object, at() goes by member position, in the order of the text. Position 0 is "a", so
    // this gives the same value as root["a"].
    EXPECT_EQ(root.at(0).str(), "x");
    EXPECT_EQ(root["list"].size(), 2u);
    EXPECT_EQ(root["list"].at(0).asInt(), 10);
    EXPECT_EQ(root["list"].at(1).str(), "y");
    EXPECT_TRUE(root["list"].at(2).isMissing());
    EXPECT_EQ(root["dup"].asInt(), 2);  // the last of repeated keys

    // Lookups through anything that is not there read as missing, never fail.
    EXPECT_TRUE(root["nope"]["deeper"].at(3).isMissing());
    // A key asked of an array, or an index asked of a string, counts as absent and not as an
    // error, so callers can chain lookups without checking each kind.
    EXPECT_TRUE(root["list"]["a"].isMissing());
    EXPECT_TRUE(root["a"].at(0).isMissing());
    EXPECT_EQ(root["a"].keyAt(0), "");
    EXPECT_EQ(root["list"].keyAt(0), "");
    EXPECT_EQ(Value().size(), 0u);
}

TEST(JsonRead, StringRules) {
    const Result<Document> r = parse(R"({"s":"tea","n":7,"z":"","nul":"a\u0000b","esc":"\"\\\/\b\f\n\r\t\u00e7\ud83d\ude00"})");
    ASSERT_TRUE(r.ok());
    const Value root = r->root();
    EXPECT_EQ(root["s"].str(), "tea");
    EXPECT_EQ(root["missing"].str(), "");
    // str() does not format numbers: 7 reads as empty text, the same as a missing key.
    EXPECT_EQ(root["n"].str(), "");  // not a string
    EXPECT_EQ(root["z"].str(), "");
    EXPECT_EQ(root["nul"].str(), std::string("a\0b", 3));
    EXPECT_EQ(root["esc"].str(), "\"\\/\b\f\n\r\t\xC3\xA7\xF0\x9F\x98\x80");
}

struct NumberCase {
    // Pasted as is after the key, so rows that test numeric strings carry their own quotes.
    std::string json;  // the value of "n"
    int expected;
};

// A number is cut toward zero and then clamped to the int range: 3.99 gives 3 and 2147483648 gives
// kMax. A string is trimmed and must then be a number as a whole, so " 12 " gives 12 but "12abc"
// gives 0. Strings are looser than JSON syntax in places, taking "+5", ".5" and "5.", and "1e400"
// clamps to kMax although the bare number 1e400 is refused by parse.
TEST(JsonRead, NumberRules) {
    const NumberCase cases[] = {
        {"42", 42},
        {"-7", -7},
        {"3.99", 3},
        {"-3.99", -3},  // toward zero, not down
        {"-0.9", 0},
        {"1e3", 1000},
        {"2.5E1", 25},
        {"1e-400", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"9223372036854775808", kMax},
        {"1.7e308", kMax},
        {"-1.7e308", kMin},
        {"\"12\"", 12},
        {"\" 12 \"", 12},
        {"\"\\t12\\n\"", 12},
        {"\"+5\"", 5},
        {"\"-5.7\"", -5},
        {"\"1e3\"", 1000},
        {"\".5\"", 0},
        {"\"5.\"", 5},
        {"\"9.99e1\"", 99},
        {"\"1e400\"", kMax},
        {"\"-1e400\"", kMin},
        {"\"\"", 0},
        {"\"abc\"", 0},
        {"\"12abc\"", 0},
        {"\"1 2\"", 0},
        {"\"1,5\"", 0},
        {"\"0x10\"", 0},
        {"\"NaN\"", 0},
        {"\"Infinity\"", 0},
        {"\"inf\"", 0},
        {"\"1e\"", 0},
        {"\"e5\"", 0},
        {"\"--1\"", 0},
        {"\"1.2.3\"", 0},
        {"\".\"", 0},
        {"null", 0},
        {"true", 0},
        {"[]", 0},
        {"{}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Result<Document> r = parse("{\"n\":" + c.json + "}");
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r->root()["n"].asInt(), c.expected);
    }
    const Result<Document> r = parse(R"({"a":"2.5","b":-0.125,"c":"x"})");
    EXPECT_EQ(r->root()["missing"].asInt(), 0);
    EXPECT_DOUBLE_EQ(r->root()["a"].asDouble(), 2.5);
    EXPECT_DOUBLE_EQ(r->root()["b"].asDouble(), -0.125);
    // Text that is no number reads as 0.0, just like a real zero. isNumeric is the way to tell
    // them apart, and it accepts the string "2.5" as well.
    EXPECT_EQ(r->root()["c"].asDouble(), 0.0);
    EXPECT_TRUE(r->root()["a"].isNumeric());
    EXPECT_FALSE(r->root()["c"].isNumeric());
}

TEST(JsonRead, WrappedNumbers) {
    const Result<Document> r = parse(
        R"({"a":{"$numberInt":"7"},"b":7,"c":{"$numberInt":"x"},"d":{"$numberInt":8},"e":{},"f":{"$numberLong":"9"}})");
    ASSERT_TRUE(r.ok());
    const Value root = r->root();
    // wrappedInt looks inside an object for "$numberInt" and converts what it finds as asInt does:
    // "7" and 8 both work and "x" gives 0.
    EXPECT_EQ(root["a"].wrappedInt(), 7);
    EXPECT_EQ(root["b"].wrappedInt(), 0);  // a plain number has no wrapper
    EXPECT_EQ(root["c"].wrappedInt(), 0);
    EXPECT_EQ(root["d"].wrappedInt(), 8);
    EXPECT_EQ(root["e"].wrappedInt(), 0);
    EXPECT_EQ(root["missing"].wrappedInt(), 0);
    // Another wrapper key can be named. Without the argument the lookup would be for "$numberInt",
    // which this object lacks.
    EXPECT_EQ(root["f"].wrappedInt("$numberLong"), 9);
}

TEST(JsonRead, ValuesSurviveMovingTheirDocument) {
    Result<Document> r = parse(R"({"name":"simit"})");
    // Taken before the move on purpose: what a Value refers to must stay in place when ownership
    // passes to another Document.
    const Value name = r->root()["name"];
    Document moved = *std::move(r);
    EXPECT_EQ(name.str(), "simit");
    EXPECT_EQ(moved.root()["name"].str(), "simit");
}

// ---- writing ----

std::string written(std::string_view text) {
    // A lone string is a full document for the writer, so no array or object is needed around it.
    Writer w;
    w.string(text);
    return w.text();
}

TEST(JsonWrite, EscapesExactlyAsTheCacheFileNeeds) {
    // Only quotes, backslashes and control characters below 0x20 are escaped. The slash, 0x7F and
    // UTF-8 text pass through byte for byte, so a change that escapes more would alter the file's
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"\"", R"("\"")"},
        {"\\", R"("\\")"},
        {"/", R"("/")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\x01\x0B\x0E\x1A\x1F", R"("\u0001\u000B\u000E\u001A\u001F")"},
        {"\x7F", "\"\x7F\""},
        {" ", R"(" ")"},
        {"\xC3\xA7\xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB0\xC4\xB1\xC3\xB6", "\"\xC3\xA7\xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB0\xC4\xB1\xC3\xB6\""},
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        {"\xE2\x80\xA8", "\"\xE2\x80\xA8\""},  // line separator: not escaped
        {"a\"b\\c\nd", R"("a\"b\\c\nd")"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        EXPECT_EQ(written(input), expected);
    }
    // Every control character, by rule: named ones by name, the rest \u00XX upper case.
    for (int c = 0; c < 0x20; ++c) {
        // The count-and-character constructor keeps the zero byte when c is 0, which a C string
        // would lose.
        const std::string out = written(std::string(1, static_cast<char>(c)));
        switch (c) {
            case '\b': EXPECT_EQ(out, R"("\b")"); break;
            case '\t': EXPECT_EQ(out, R"("\t")"); break;
            case '\n': EXPECT_EQ(out, R"("\n")"); break;
            case '\f': EXPECT_EQ(out, R"("\f")"); break;
            case '\r': EXPECT_EQ(out, R"("\r")"); break;
            default: EXPECT_EQ(out, fmt::format("\"\\u{:04X}\"", c));
        }
    }
}

TEST(JsonWrite, CompactDocumentsAndTheFreshCacheText) {
    Writer fresh;
    fresh.beginObject().key("lastcheck").integer(0).key("list").beginArray().endArray().endObject();
    EXPECT_TRUE(fresh.complete());
    EXPECT_EQ(fresh.text(), R"({"lastcheck":0,"list":[]})");

    Writer w;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this fails if integers pass
    // through floating point on their way out.
    w.beginObject().key("n").integer(-2147483648LL).key("big").integer(9007199254740993LL);
    w.key("t").boolean(true).key("z").null().key("k\"ey").string("v").endObject();
    EXPECT_EQ(w.text(), R"({"n":-2147483648,"big":9007199254740993,"t":true,"z":null,"k\"ey":"v"})");
}

TEST(JsonWrite, WhatIsWrittenReadsBackTheSame) {
    std::string every;
    // Starts at 1 because the zero byte is added further down with text behind it, which shows
    // that neither the writer nor the parser stops there.
    for (int c = 1; c < 0x80; ++c) every += static_cast<char>(c);
    every += "\xC4\x9F\xC3\xBC\xF0\x9F\x98\x80";
    every += std::string("\0end", 4);
    Writer w;
    w.beginArray().string(every).endArray();
    const Result<Document> r = parse(w.text());
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->root().at(0).str(), every);
}

TEST(JsonWrite, OutOfPlaceCallsStopTheWriterWithAnError) {
    // Each case gets its own writer and log capture, so an error logged by one misuse cannot
    // satisfy the check of another. The capture is made first so that it is in place when the
    // steps run.
    auto misuse = [](auto&& steps) {
        LogCapture log;
        Writer w;
        steps(w);
        EXPECT_FALSE(w.complete());
        EXPECT_TRUE(log.hasContaining(LogLevel::Error, "JSON writer"));
    };
    // In order, the six cases are a value without its key, a key in an array, a key without a
    // value, a mismatched close, a second top-level value, and a close with nothing open.
    misuse([](Writer& w) { w.beginObject().string("no key"); });
    misuse([](Writer& w) { w.beginArray().key("k"); });
    misuse([](Writer& w) { w.beginObject().key("k").endObject(); });
    misuse([](Writer& w) { w.beginArray().endObject(); });
    misuse([](Writer& w) { w.integer(1).integer(2); });
    misuse([](Writer& w) { w.endArray(); });

    Writer unfinished;
    // No call is out of place here, so this stays outside misuse: an open array alone is enough to
    // make the text incomplete.
    unfinished.beginArray();
    EXPECT_FALSE(unfinished.complete());
}

}  // namespace
}  // namespace simit::json

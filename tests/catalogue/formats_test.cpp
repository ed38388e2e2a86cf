// The catalogue reply and the cache file: reading rules, the duplicate rule,
// refused replies, and the exact compact cache text.
#include <gtest/gtest.h>

#include "catalogue/catalogue_format.h"
#include "catalogue_world.h"

namespace PG = Pexa::GameList;
using catalogue_test::Game;
using catalogue_test::replyJson;

namespace {

// Gives the ids in the map's own iteration order, which lets a test check places as well as
// contents.
std::vector<std::string> ids(const PG::GameMap& games) {
    std::vector<std::string> out;
    for (const auto& [id, e] : games) out.push_back(id);
    return out;
}

// Numbers arrive wrapped, as in {"$numberInt":"4"}, and an unknown field such as "extra" is
// skipped without an error.
TEST(CatalogueReply, ReadsEveryField) {
    const auto r = PG::readCatalogueReply(
        R"([{"_id":"tea","android":"market://a","ios":"itms-apps://b","rowid":{"$numberInt":"4"},)"
        R"("version":{"$numberInt":"9"},"extra":true,"data":{"en":{"name":"Tea","detail":"D"},"tr":{"name":"\u00c7ay","detail":"T"}}}])");
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(r->size(), 1u);
    // The map holds pointers to entries, so the result of find is dereferenced twice; the size
    // check above guards against an empty map.
    const PG::PexaGameData& e = **r->find("tea");
    EXPECT_EQ(e.android, "market://a");
    EXPECT_EQ(e.ios, "itms-apps://b");
    EXPECT_EQ(e.rowid, 4);
    EXPECT_EQ(e.version, 9);
    ASSERT_EQ(e.info.size(), 2u);
    EXPECT_EQ(e.info.find("tr")->name, "\u00C7ay");
}

// The wrapped text is read as a decimal number and cut toward zero: "12.9" gives 12, "-3.7" gives
// -3 and "1e2" gives 100. Spaces around it are tolerated, a bare number inside the wrapper is
// accepted, and unreadable text or another wrapper key gives 0.
TEST(CatalogueReply, MissingFieldsReadAsEmptyAndZero) {
    struct Case {
        const char* element;
        std::int32_t rowid, version;
    };
    const Case cases[] = {
        {R"({})", 0, 0},
        {R"({"rowid":{"$numberInt":"12.9"},"version":{"$numberInt":"-3.7"}})", 12, -3},
        {R"({"rowid":{"$numberInt":"1e2"},"version":{"$numberInt":" 5 "}})", 100, 5},
        {R"({"rowid":{"$numberInt":7},"version":{"$numberInt":"abc"}})", 7, 0},
        {R"({"rowid":{},"version":{"$numberLong":"5"}})", 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = PG::readCatalogueReply(std::string("[") + c.element + "]");
        ASSERT_TRUE(r.ok()) << c.element << ": " << r.message();
        // An element without an _id is not dropped; it is stored under the empty id.
        const PG::PexaGameData& e = **r->find("");
        EXPECT_EQ(e._id, "");
        EXPECT_EQ(e.android, "");
        EXPECT_EQ(e.rowid, c.rowid) << c.element;
        EXPECT_EQ(e.version, c.version) << c.element;
        EXPECT_TRUE(e.info.empty());
    }
}

// The stored version of "a" goes 2, 2, 2, 3. Its final entry arrives after "c" but must still be
// listed first, so a replacement may not erase and append.
TEST(CatalogueReply, ARepeatedIdReplacesOnlyWithAHigherVersionInItsFirstPlace) {
    const auto r = PG::readCatalogueReply(replyJson({
        {.id = "a", .version = 2, .texts = {{"en", "A2", ""}}},
        {.id = "b", .version = 1},
        {.id = "a", .version = 2, .texts = {{"en", "A2 again", ""}}},  // equal: skipped
        {.id = "a", .version = 1, .texts = {{"en", "A1", ""}}},        // lower: skipped
        {.id = "c", .version = 1},
        {.id = "a", .version = 3, .texts = {{"en", "A3", ""}}},        // higher: replaces, keeps the place
    }));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(ids(*r), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ((*r->find("a"))->info.find("en")->name, "A3");
    EXPECT_EQ((*r->find("a"))->version, 3);
}

// One bad element refuses the whole reply, even when a valid one precedes it. An unwrapped rowid
// or version counts as malformed, whereas a wrapper with unusable content merely reads as 0.
TEST(CatalogueReply, AnythingButAnArrayOfObjectsIsRefused) {
    for (const char* body : {"", "not json", "{}", R"({"list":[]})", "[1]", R"([{"_id":"a"},"b"])", "[[]]",
                             R"([{"_id":"a","version":"3"}])", R"([{"_id":"a","rowid":5}])",
                             R"([{"_id":"a","version":[{"$numberInt":"1"}]}])", "[{}] trailing"}) {
        const auto r = PG::readCatalogueReply(body);
        ASSERT_FALSE(r.ok()) << body;
        EXPECT_EQ(r.code(), simit::ErrorCode::Malformed) << body;
    }
    // An empty array is a valid reply with no games, distinct from an empty body.
    EXPECT_TRUE(PG::readCatalogueReply("[]").ok());
}

// The constant and the writer are both held to the same text, so a change to the format has to be
// made in both.
TEST(CacheFile, FreshTextIsExact) {
    EXPECT_EQ(PG::writeCacheFile(0, {}), R"({"lastcheck":0,"list":[]})");
    EXPECT_EQ(PG::kFreshCacheText, R"({"lastcheck":0,"list":[]})");
}

TEST(CacheFile, EntriesAreWrittenCompactlyWithTheirEscapes) {
    const auto r = PG::readCatalogueReply(replyJson({
        {.id = "q\"b\\s",
         .version = 2,
         .texts = {{"en", "Say \"hi\"", "a\\b\tc\nd\re\bf\fg\x01h\x1Fi"}, {"tr", "\u015Eeker \u0130\u011F\u0131",
                                                                            "\u00FC\u015F\u011F\u0131\u0130"}},
         .rowid = -4,
         .android = "market://details?id=x==",
         .ios = "itms-apps://i/"},
    }));
    ASSERT_TRUE(r.ok()) << r.message();
    const std::string expected =
        "{\"lastcheck\":2817,\"list\":[{\"_id\":\"q\\\"b\\\\s\",\"android\":\"market://details?id=x==\","
        "\"ios\":\"itms-apps://i/\",\"rowid\":-4,\"version\":2,\"data\":{"
        "\"en\":{\"name\":\"Say \\\"hi\\\"\",\"detail\":\"a\\\\b\\tc\\nd\\re\\bf\\fg\\u0001h\\u001Fi\"},"
        "\"tr\":{\"name\":\"\u015Eeker \u0130\u011F\u0131\",\"detail\":\"\u00FC\u015F\u011F\u0131\u0130\"}}}]}";
    EXPECT_EQ(PG::writeCacheFile(2817, *r), expected);
}

// The cache holds plain numbers, which the reply reader refuses, so a cache text must go through
// its own reader.
TEST(CacheFile, ReadsBackWhatItWrote) {
    const auto r = PG::readCatalogueReply(replyJson({{.id = "a", .version = 5, .rowid = 2}, {.id = "b"}}));
    const auto back = PG::readCacheFile(PG::writeCacheFile(3000, *r));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->lastcheck, 3000);
    ASSERT_EQ(back->list.size(), 2u);
    EXPECT_EQ(back->list[0]->_id, "a");
    EXPECT_EQ(back->list[0]->version, 5);
    EXPECT_EQ(back->list[0]->rowid, 2);
    // Game "b" gives no texts, so what comes back is the default name of the test's Game type.
    EXPECT_EQ(back->list[1]->info.find("en")->name, "Name");
}

TEST(CacheFile, UnreadableTextsAreReported) {
    // A byte order mark does not rescue a cut-off object, and text after the closing brace is an
    // error too.
    for (const char* text : {"", "{", "[]", "\"x\"", "\xEF\xBB\xBF{\"lastcheck\":1,", "{\"lastcheck\":1}x"})
        EXPECT_FALSE(PG::readCacheFile(text).ok()) << text;
    // With a complete object the mark is skipped, a quoted number is read as 12, and a missing
    // list counts as an empty one.
    const auto bom = PG::readCacheFile("\xEF\xBB\xBF{\"lastcheck\":\"12\"}");
    ASSERT_TRUE(bom.ok());
    EXPECT_EQ(bom->lastcheck, 12);
    EXPECT_TRUE(bom->list.empty());
}

}  // namespace

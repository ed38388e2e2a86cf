// Pictures: requested per game and language, decoded through both base64
// layers, shrunk to the card's size, stored as PNG and served from disk from
// then on; hostile replies and names leave no picture and no callback, and a
// reply refused for its own fault is not asked for again that week.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue_world.h"
#include "platform/base64.h"
#include "platform/files.h"
#include "test_pictures.h"

namespace PG = Pexa::GameList;
using catalogue_test::CatalogueWorld;
using catalogue_test::Game;
using catalogue_test::pictureReply;
using catalogue_test::replyJson;
using simit::LogLevel;

namespace {

// Each test begins with a catalogue already downloaded and an empty log. The tests script the
// /image reply themselves, then compare the callback, the file on disk, the log and the server's
// request count, since a picture can fail in one of these and look right in another.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two odd ids reach the list like ordinary games, so the tests on unsafe names
        // exercise the picture request itself and not a filter in the catalogue.
        world.serveCatalogue(replyJson({
            {.id = "simit"},
            {.id = "tea", .texts = {{"en", "Tea", ""}, {"tr", "\u00C7ay", ""}}},
            {.id = "../../evil"},
            {.id = "x&lang=tr"},
            {.id = "chess"},
        }));
        list = &world.start();
        // A fatal failure here keeps the test body from running, so no test works on a half-loaded
        // list.
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
        // Tests count log lines exactly, so the start-up's own lines must be gone.
        world.log.clear();
    }

    // Asks for a picture and runs frames until its transfers are over.
    std::vector<std::shared_ptr<simit::Texture>> load(const std::string& id, const std::string& lang) {
        std::vector<std::shared_ptr<simit::Texture>> got;
        // The callback writes into a local of this function, so the transfers and the frames that
        // hand pictures back must be over before it returns. An empty result means that no
        // callback ran.
        list->LoadImage(id, lang, [&got](std::shared_ptr<simit::Texture> t) { got.push_back(std::move(t)); });
        world.settle();
        world.frames(2);
        return got;
    }
    // Counts every entry in the folder, not just pictures, and throws if the folder is missing, so
    // it relies on the start-up having made it.
    std::size_t storedFiles() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(world.imagesPath())) ++n;
        return n;
    }

    CatalogueWorld world;
    // Points at the list of the current launch; a test that restarts the world must take it again
    // from start().
    PG::PexaGameList* list = nullptr;
};

TEST_F(PictureTest, DecodedStoredThenServedFromDiskWithoutARequest) {
    // Six by four, so that a swapped width and height would show.
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(6, 4))));
    auto got = load("tea", "tr");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->width, 6);
    EXPECT_EQ(got[0]->height, 4);
    EXPECT_EQ(world.server.targets().back(), "/image?_id=tea&lang=tr");
    EXPECT_TRUE(world.log.has(LogLevel::Info, world.server.url("/image?_id=tea&lang=tr")));
    const auto facts = catalogue_test::readPicture(world.imagesPath() + "/tea_tr.png");
    EXPECT_EQ(facts.width, 6);
    EXPECT_EQ(facts.firstPixel, 0xC85014FFu);

    // From disk, decoded on a worker and handed back in a later frame; nothing is requested.
    const int before = world.server.requests("/image");
    std::vector<std::shared_ptr<simit::Texture>> again;
    // Calls LoadImage directly because load() runs frames before it returns, and the next check
    // has to look before any frame has run.
    list->LoadImage("tea", "tr", [&again](std::shared_ptr<simit::Texture> t) { again.push_back(std::move(t)); });
    EXPECT_TRUE(again.empty()) << "no frame waits for the decoding";
    ASSERT_TRUE(world.settle());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->width, 6);
    EXPECT_EQ(world.server.requests("/image"), before);
}

TEST_F(PictureTest, JpegIsStoredAsPng) {
    const auto jpeg = catalogue_test::jpegBytes(5, 3);
    // Guards the index below. The 0xFF that opens a JPEG stream then proves that the input was not
    // a PNG to begin with.
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(jpeg)));
    auto got = load("chess", "en");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->width, 5);
    // A missing file becomes an empty vector, which fails the size check instead of throwing.
    // Eight bytes is the length of the PNG signature, whose second to fourth bytes spell PNG.
    const auto bytes = simit::files::readFile(world.imagesPath() + "/chess_en.png").value_or(std::vector<std::uint8_t>{});
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
}

TEST_F(PictureTest, LanguagesWithoutTextsAskForEnglish) {
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(2, 2))));
    for (const char* lang : {"fr", "none", "xx"}) {
        // All three languages fall back to the same file. Left in place, the first round's file
        // could answer the second, and the last target would still read lang=en from the round
        // before. Removing a file that isn't there is no error, so the first round passes too.
        std::filesystem::remove(world.imagesPath() + "/tea_en.png");
        EXPECT_EQ(load("tea", lang).size(), 1u) << lang;
        EXPECT_EQ(world.server.targets().back(), "/image?_id=tea&lang=en") << lang;
    }
    EXPECT_TRUE(simit::files::exists(world.imagesPath() + "/tea_en.png"));
}

TEST_F(PictureTest, UnlistedIdsAndTheHostsOwnDoNothing) {
    // A good picture is on offer, so an empty result can only come from the list declining to ask.
    // "simit" is in the reply but is the host's own entry, while "nobody" is not in the reply at
    // all.
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(2, 2))));
    EXPECT_TRUE(load("simit", "en").empty());
    EXPECT_TRUE(load("nobody", "en").empty());
    EXPECT_EQ(world.server.requests("/image"), 0);
}

TEST_F(PictureTest, IdsTooLongForAFileNameAreRefusedWithoutRequest) {
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(2, 2))));
    // 200 letters but 400 bytes: a limit counted in letters would judge this id at half its real
    // length.
    std::string twoByteLetters;
    for (int i = 0; i < 200; ++i) twoByteLetters += "\u00E7";  // 400 bytes of UTF-8
    // The suffix "_en.png" takes 7 bytes, so this id plus the suffix comes to exactly
    // kLongestAtomicName and tests the limit from the allowed side.
    const std::string longest(simit::files::kLongestAtomicName - std::string("_en.png").size(), 'a');
    // SetUp has already used up this week's download, so the new reply is only seen once the clock
    // has moved on and the list has started again.
    world.serveCatalogue(replyJson({{.id = std::string(10000, 'x')}, {.id = twoByteLetters}, {.id = longest}}));
    world.now += 7 * 24 * 3600;  // next week: downloaded again
    world.restart();
    list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    world.log.clear();
    EXPECT_TRUE(load(std::string(10000, 'x'), "en").empty());
    EXPECT_TRUE(load(twoByteLetters, "en").empty());
    EXPECT_EQ(world.log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "the id cannot name a file"));
    EXPECT_EQ(world.server.requests("/image"), 0);
    // Comes last because it is the one load here that does send a request; the zero count above
    // must be read first.
    EXPECT_EQ(load(longest, "en").size(), 1u) << "a name of exactly the longest length is stored";
    EXPECT_TRUE(simit::files::exists(world.imagesPath() + "/" + longest + "_en.png"));
}

TEST_F(PictureTest, UnsafeNamesAreRefusedWithoutRequestOrFile) {
    // One id climbs out of the pictures' folder and the other would add a second lang parameter to
    // the query. The reply is good, so only the check on the name can stop them.
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(2, 2))));
    EXPECT_TRUE(load("../../evil", "en").empty());
    EXPECT_TRUE(load("x&lang=tr", "en").empty());
    EXPECT_EQ(world.log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "cannot name a file"));
    EXPECT_EQ(world.server.requests("/image"), 0);
    EXPECT_EQ(storedFiles(), 0u);
    // storedFiles() looks only inside the pictures' folder, so a file written further up needs a
    // check of its own.
    EXPECT_FALSE(simit::files::exists(world.folder.path() + "/evil_en.png"));
}

TEST_F(PictureTest, HostileRepliesLeaveNoPictureAndNoCallback) {
    const std::string notBase64 = "@@@@";
    struct Case {
        const char* what;
        std::string body;
        int status = 200;
    };
    // The cases follow the decoding inwards, each passing the steps before the one it breaks.
    // "!!!!" encoded once gets through the outer layer and fails in the inner one; the GIF text
    // encoded twice passes both and fails as a picture. 4097 is one pixel more than the 4096 a
    // side that the card-size test has accepted.
    const Case cases[] = {
        {"not JSON", "<html>"},
        {"no $binary", R"({"base64":"QUJD"})"},
        {"base64 not a string", R"({"$binary":{"base64":12}})"},
        {"outer layer invalid", catalogue_test::pictureReplyFromText(notBase64)},
        {"inner layer invalid", catalogue_test::pictureReplyFromText(simit::base64::encode(std::string_view("!!!!")))},
        {"not a picture", catalogue_test::pictureReplyFromText(
                              simit::base64::encode(simit::base64::encode(std::string_view("GIF89a not a png"))))},
        {"over the decoder's pixel limit", pictureReply(catalogue_test::pngBytes(4097, 1))},
        {"server error", "oops", 500},
    };
    // Starts again in the same week, so the catalogue comes from the cache while notes on disk
    // stay. A failed ASSERT leaves only this lambda, not the test.
    const auto relaunch = [&] {
        world.restart();
        list = &world.start();
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The note goes before the relaunch, so the new launch finds none. Otherwise the first
        // refused case would stop the requests of all the later ones.
        std::filesystem::remove(world.imagesPath() + "/chess_en.refused");  // each case on its own
        relaunch();
        world.server.on("/image", simit::test::LoopbackReply::text(c.body, c.status));
        world.log.clear();
        // The server's count runs on through all the cases, so each one measures from its own
        // start.
        const int asked = world.server.requests("/image");
        EXPECT_TRUE(load("chess", "en").empty());
        EXPECT_FALSE(simit::files::exists(world.imagesPath() + "/chess_en.png"));
        if (c.status == 200) EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "The picture for "));
        else EXPECT_TRUE(world.log.hasContaining(LogLevel::Info, "ERROR: "));
        // The panel opened again: a reply refused for its own fault is not asked for again this
        // week, in this launch or the next; a server's error is asked for again.
        EXPECT_TRUE(load("chess", "en").empty());
        relaunch();
        EXPECT_TRUE(load("chess", "en").empty());
        // There are three loads per case: two in one launch and one after the relaunch. A refused
        // reply with status 200 costs one request, as the note answers the other two; the 500
        // leaves no note and costs three.
        EXPECT_EQ(world.server.requests("/image") - asked, c.status == 200 ? 1 : 3);
    }
}

TEST_F(PictureTest, APictureRefusedThisWeekIsFetchedAgainNextWeek) {
    world.server.on("/image", simit::test::LoopbackReply::text("<html>"));
    EXPECT_TRUE(load("tea", "en").empty());
    // This second load is the one answered by the note: it logs the refusal and leaves the count
    // at 1.
    EXPECT_TRUE(load("tea", "en").empty());
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Info, "was refused this week"));
    EXPECT_EQ(world.server.requests("/image"), 1);

    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(3, 3))));
    world.now += 7 * 24 * 3600;  // next week: the catalogue is downloaded again, the note dropped
    world.restart();
    list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    // Checked before the next load, which shows that the start-up removed the note and not a
    // successful fetch.
    EXPECT_FALSE(simit::files::exists(world.imagesPath() + "/tea_en.refused"));
    EXPECT_EQ(load("tea", "en").size(), 1u);
    EXPECT_EQ(world.server.requests("/image"), 2);
}

TEST_F(PictureTest, APictureLargerThanACardDrawsIsStoredAtTheCardsSize) {
    struct Case {
        int w, h, storedW, storedH;
    };
    // The longer side is brought down to 512 and the other follows in proportion: 600x2400 is
    // scaled by 512/2400, giving 128x512. A picture of 512x100 already fits and keeps its size.
    const Case cases[] = {{1024, 512, 512, 256}, {600, 2400, 128, 512}, {4096, 4096, 512, 512}, {512, 100, 512, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Without this the next size would be served from the file of the one before.
        std::filesystem::remove(world.imagesPath() + "/tea_en.png");
        world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(c.w, c.h))));
        const auto got = load("tea", "en");
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]->width, c.storedW);
        EXPECT_EQ(got[0]->height, c.storedH);
        const auto stored = catalogue_test::readPicture(world.imagesPath() + "/tea_en.png");
        EXPECT_EQ(stored.width, c.storedW);
        EXPECT_EQ(stored.firstPixel, 0xC85014FFu) << "the picture's own colour";
    }
}

TEST(PictureLimits, HugeBodyAndSlowServerAreRefused) {
    // Builds its own world instead of using the fixture, because the limits are set when the world
    // is made.
    CatalogueWorld world({.totalTimeout_ms = 800, .maxBodyBytes = 64 * 1024});
    world.serveCatalogue(replyJson({{.id = "big"}, {.id = "slow"}}));
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    simit::test::LoopbackReply huge;
    // 8 MiB against a cap of 64 KiB, so the body is far over whatever the headers add.
    huge.generatedBytes = 8u << 20;
    simit::test::LoopbackReply slow = simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(2, 2)));
    // The picture is good but comes after 5000 ms against a total of 800, so time alone can refuse
    // it.
    slow.delay = std::chrono::milliseconds(5000);
    world.server.on("/image", [huge, slow](const simit::test::LoopbackRequest& r) {
        return r.query.find("_id=big") != std::string::npos ? huge : slow;
    });
    int called = 0;
    list->LoadImage("big", "en", [&](auto) { ++called; });
    // Both are asked for before any frame runs, so one failing transfer must not hold up or spoil
    // the other.
    list->LoadImage("slow", "en", [&](auto) { ++called; });
    ASSERT_TRUE(world.settle(2000));
    world.frames(2);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(world.log.has(LogLevel::Info, "ERROR: body too large"));
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "over the size limit"));
    EXPECT_FALSE(simit::files::exists(world.imagesPath() + "/big_en.png"));
    EXPECT_FALSE(simit::files::exists(world.imagesPath() + "/slow_en.png"));
}

TEST_F(PictureTest, ADamagedStoredPictureIsFetchedAgain) {
    // Stands under the very name a stored tea picture would have, so the list tries the disk
    // first, fails to decode it and falls back to a request. The width of 3 at the end shows that
    // the bad file was replaced.
    ASSERT_TRUE(simit::files::writeAtomic(world.imagesPath() + "/tea_en.png", std::string_view("not a png")));
    world.server.on("/image", simit::test::LoopbackReply::text(pictureReply(catalogue_test::pngBytes(3, 3))));
    EXPECT_EQ(load("tea", "en").size(), 1u);
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Warning, "fetching it again"));
    EXPECT_EQ(catalogue_test::readPicture(world.imagesPath() + "/tea_en.png").width, 3);
}

}  // namespace

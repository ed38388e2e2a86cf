// The catalogue's start-up against a loopback catalogue service: download,
// cache and load; no request in the same week; failures keep the cache and
// its week; the host's own entry set aside; unusable caches and replies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "catalogue/panel_pexa_base.h"
#include "catalogue_world.h"
#include "platform/files.h"
#include "support/tls_file_server.h"
#include "test_pictures.h"

namespace PG = Pexa::GameList;
using catalogue_test::CatalogueWorld;
using catalogue_test::Game;
using catalogue_test::kWeekId;
using catalogue_test::replyJson;
using simit::LogLevel;

namespace {

// Shared by most tests here. "simit" is the host's own id, so a normal load lists only tea and
// chess, in the order of the reply.
const std::string kThreeGames = replyJson({
    {.id = "simit", .texts = {{"en", "Simit", "Us"}}},
    {.id = "tea", .texts = {{"en", "Tea", "Pour"}, {"tr", "\u00C7ay", "D\u00F6k"}}},
    {.id = "chess", .version = 4, .texts = {{"en", "Chess", "Play"}}},
});

// Nothing is started here, since each test first has to set the reply, the clock, the
// configuration or an old cache, all of which must be in place before the list starts.
class SyncTest : public ::testing::Test {
protected:
    CatalogueWorld world;
    std::vector<std::string> listed(const PG::PexaGameList& list) { return list.gameIdList(); }
};

TEST_F(SyncTest, FirstRunDownloadsCachesAndLoads) {
    world.serveCatalogue(kThreeGames);
    int called = 0;
    PG::PexaGameList* list = nullptr;
    // Built by hand and not with world.start(), so that the listener is set before the first frame
    // runs the start-up step.
    world.engine->assemble([&](simit::Scene& s) {
        list = &s.createObject("PexaGameList").addComponent<PG::PexaGameList>(world.folder.path());
    });
    list->listLoadedCallback = [&] { ++called; };
    world.frames(1);
    EXPECT_TRUE(world.log.has(LogLevel::Warning, "DATA Directory does not exist, being created"));
    EXPECT_TRUE(world.log.has(LogLevel::Warning, "IMAGE Directory does not exist, being created"));
    EXPECT_TRUE(world.log.has(LogLevel::Info, "File does not exist, creating an empty one"));
    EXPECT_TRUE(world.log.has(LogLevel::Info, world.folder.path() + "/pexagames"));
    // The first frame only makes the folders and the empty cache and sends the request; the list
    // is complete in a later frame, once the reply is in.
    EXPECT_FALSE(list->isLoadingCompleted);

    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(world.server.requests("/rawdata"), 1);
    EXPECT_EQ(called, 1);
    // The host's entry is taken out of the list and kept in thisGameData, while the others keep
    // the order of the reply.
    EXPECT_EQ(listed(*list), (std::vector<std::string>{"tea", "chess"}));
    ASSERT_TRUE(list->thisGameData);
    EXPECT_EQ(list->thisGameData->_id, "simit");
    // The cache holds the whole reply, the host's own entry included, with this week.
    const std::string cache = world.cacheText();
    // rfind with position 0 can match only at the start, so this is a prefix test. 2817 is the
    // week of the world's clock.
    EXPECT_EQ(cache.rfind("{\"lastcheck\":2817,\"list\":[{\"_id\":\"simit\"", 0), 0u) << cache;
    // Pins the order of the fields as well as their values. The closing brackets are part of the
    // match, so chess must also be the last entry.
    EXPECT_NE(cache.find("\"_id\":\"chess\",\"android\":\"market://details?id=com.example\","
                         "\"ios\":\"itms-apps://itunes.apple.com/app/id1\",\"rowid\":1,\"version\":4,"
                         "\"data\":{\"en\":{\"name\":\"Chess\",\"detail\":\"Play\"}}}]}"),
              std::string::npos)
        << cache;
}

TEST_F(SyncTest, SecondStartInTheSameWeekMakesNoRequest) {
    world.serveCatalogue(kThreeGames);
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    const std::string cache = world.cacheText();

    // The folder and the server's count outlive the restart, so the count below still includes the
    // first launch.
    world.restart();
    list = &world.start();
    EXPECT_TRUE(list->isLoadingCompleted);  // within the start-up step itself
    EXPECT_EQ(listed(*list), (std::vector<std::string>{"tea", "chess"}));
    // Gives a late request time to show up before the count is read.
    world.frames(10);
    EXPECT_EQ(world.server.requests("/rawdata"), 1);
    EXPECT_EQ(world.cacheText(), cache);

    // A new week downloads again.
    world.now += 1;
    world.restart();
    list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(world.server.requests("/rawdata"), 2);
    EXPECT_EQ(world.cacheText().rfind("{\"lastcheck\":2818,", 0), 0u);
}

TEST_F(SyncTest, WithNoServiceAddressNothingIsAskedAndOneLineSaysThePanelIsOff) {
    // The service would answer if asked, so a count of zero shows that nothing was sent.
    world.serveCatalogue(kThreeGames);
    // Changes a copy and sets it back whole, so the other settings stay as the world made them. It
    // has to happen before start().
    PG::CatalogueConfig config = PG::catalogueConfig();
    config.baseUrl.clear();
    PG::setCatalogueConfig(config);
    int called = 0;
    PG::PexaGameList* list = &world.start();
    list->listLoadedCallback = [&] { ++called; };
    world.frames(30);
    EXPECT_EQ(world.server.requests("/rawdata"), 0);
    // One line after 30 frames: the notice is written once and not in every frame.
    EXPECT_EQ(world.log.lines().size(), 1u);
    EXPECT_TRUE(world.log.has(LogLevel::Info, "The other-games panel is off until catalogue.base_url is set"));
    EXPECT_FALSE(std::filesystem::exists(world.folder.path() + "/pexagames")) << "no cache is made for nothing";
    EXPECT_FALSE(list->isLoadingCompleted) << "the menu's other-games button stays hidden";
    EXPECT_EQ(called, 0);
}

TEST_F(SyncTest, AClockInTheFirstWeekOf1970StillDownloads) {
    world.serveCatalogue(kThreeGames);
    // 3600 seconds is less than one week of 604800, so the week is 0. A fresh cache also carries
    // lastcheck 0, and comparing the weeks alone would take the empty cache for an up-to-date one
    // and never download.
    world.now = 3600;  // 1970-01-01 01:00 UTC: week 0, the fresh cache's own week
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(world.server.requests("/rawdata"), 1);
    EXPECT_EQ(listed(*list), (std::vector<std::string>{"tea", "chess"}));
    EXPECT_EQ(world.cacheText().rfind("{\"lastcheck\":0,\"list\":[{\"_id\":\"simit\"", 0), 0u) << world.cacheText();
}

TEST_F(SyncTest, ALargeCacheIsReadOnAWorkerAndListsTheSameGames) {
    // A hundred games with long texts: a cache well over what is read inside a frame.
    std::vector<Game> games;
    // 100 texts of 8000 bytes make at least 800,000 bytes, while 100 games is just what the list
    // keeps, so none are dropped.
    for (int i = 0; i < 100; ++i)
        games.push_back({.id = "game" + std::to_string(i), .texts = {{"en", "Game", std::string(8000, 'x')}}});
    world.serveCatalogue(replyJson(games));
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    // Without this the test could pass on a cache small enough to be read in the frame and prove
    // nothing about the worker.
    ASSERT_GT(world.cacheText().size(), PG::kCacheReadInFrame);
    const auto ids = listed(*list);
    ASSERT_EQ(ids.size(), 100u);

    world.restart();
    list = &world.start();
    // A small cache is complete by this point, as the same-week test shows; a large one needs more
    // frames, so callers can't count on a full list right after the start.
    EXPECT_FALSE(list->isLoadingCompleted) << "the start-up step does not wait for it";
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(listed(*list), ids);
    EXPECT_EQ(world.server.requests("/rawdata"), 1);
}

TEST_F(SyncTest, TenWeeksOfCataloguesKeepOnlyTheListedGamesPictures) {
    namespace fs = std::filesystem;
    const std::string picture = catalogue_test::pictureReply(catalogue_test::pngBytes(4, 4));
    world.server.on("/image", simit::test::LoopbackReply::text(picture));
    // Files the catalogue never writes, under names like its own: they stay whatever the weeks do.
    fs::create_directories(world.imagesPath());
    // Each name misses the pattern of a stored picture in its own way: no language part, an
    // unknown game, a language the game has no text in, a hidden file, a further extension. Three
    // of them end in .png and so enter the count below.
    const std::vector<std::string> others = {"notes.txt", "holiday_photo.png", "week0-0_de.png", ".hidden_en.png",
                                             "week0-0_en.png.bak"};
    for (const std::string& name : others)
        ASSERT_TRUE(simit::files::writeAtomic(world.imagesPath() + "/" + name, std::string_view("x")));
    fs::create_directories(world.imagesPath() + "/week0-1_en.png");  // a folder by a picture's name
    // The link's target is never created. The link and the folder sit where the English pictures
    // of games 2 and 1 of week 0 belong, so neither storing nor clearing may replace them.
    fs::create_symlink(world.folder.path() + "/outside.png", world.imagesPath() + "/week0-2_en.png");
    std::size_t mostStored = 0;
    for (int week = 0; week < 10; ++week) {
        SCOPED_TRACE("week " + std::to_string(week));
        // Each week the service lists ten games, half of them new, and the panel shows them in two languages.
        std::vector<Game> games = {{.id = "simit"}};
        for (int i = 0; i < 10; ++i) {
            // Week 0 lists games 0 to 9, week 1 lists 5 to 14, and so on up to 54. Game 14 gets
            // the id "week1-4", so the "week" in an id is only the tens digit and not the week it
            // is listed in.
            const int game = week * 5 + i;
            games.push_back({.id = "week" + std::to_string(game / 10) + "-" + std::to_string(game % 10),
                             .texts = {{"en", "G", ""}, {"tr", "G", ""}}});
        }
        world.serveCatalogue(replyJson(games));
        world.restart();
        PG::PexaGameList* list = &world.start();
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
        // No callback is passed, since only what ends up on disk matters here.
        for (const std::string& id : list->gameIdList())
            for (const char* lang : {"en", "tr"}) list->LoadImage(id, lang, nullptr);
        // All transfers must be over before the folder is counted, or the count would come out too
        // low.
        ASSERT_TRUE(world.settle());
        std::size_t stored = 0;
        // Folders and links are left out, so the two decoys don't count. The comparison yields a
        // bool, which adds 0 or 1.
        for (const auto& f : fs::directory_iterator(world.imagesPath()))
            stored += f.is_regular_file() && f.path().extension() == ".png" && !f.is_symlink();
        // Keeps the highest count of any week, so pictures piling up in the middle of the run
        // can't hide behind a tidy last week.
        mostStored = std::max(mostStored, stored);
        world.now += 7 * 24 * 3600;
    }
    // Ten games in two languages give 20. Week 0 can't reach that because of the folder and the
    // link, but from week 1 on the listed games are clear of both. Pictures left from an earlier
    // week would push the count over 23.
    EXPECT_EQ(mostStored, 20u + 3u) << "the ten listed games in two languages, and the three stray .png files";
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(world.imagesPath() + "/" + name)) << name;
    EXPECT_TRUE(fs::is_directory(world.imagesPath() + "/week0-1_en.png"));
    // Asks about the link itself: exists() would follow it to a target that isn't there and report
    // false.
    EXPECT_TRUE(fs::is_symlink(world.imagesPath() + "/week0-2_en.png"));
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Info, "stored pictures of games no longer listed"));
}

TEST_F(SyncTest, AFailedTransferKeepsTheOldCacheAndWeek) {
    // Week 2000 is long past, so a download is due, and the text is compared byte for byte
    // afterwards to show that the file was not rewritten.
    const std::string old = "{\"lastcheck\":2000,\"list\":[" + std::string(R"({"_id":"old","android":"","ios":"",)") +
                            R"("rowid":1,"version":1,"data":{"en":{"name":"Old","detail":""}}}]})";
    world.writeCache(old);
    world.server.on("/rawdata", simit::test::LoopbackReply::text("down", 503));
    PG::PexaGameList* list = &world.start();
    // Loading completes even though the transfer failed, because the list falls back to the old
    // cache.
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Info, "ERROR: "));
    EXPECT_EQ(world.cacheText(), old);
    EXPECT_EQ(listed(*list), (std::vector<std::string>{"old"}));
    // With no listener set, the load's warning is written.
    EXPECT_TRUE(world.log.has(LogLevel::Warning,
                              "Pexa Game List Loading callback function is NULL. (You can ignore this warning if you "
                              "set the callback somewhere else)."));

    world.restart();
    world.serveCatalogue(kThreeGames);
    list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    // One failed request and one good one. Had the failure stamped the cache with the current
    // week, the second start would have asked for nothing.
    EXPECT_EQ(world.server.requests("/rawdata"), 2);  // the week was kept, so it tried again
}

TEST_F(SyncTest, AnEmptyArrayEmptiesTheListAndLeavesTheListenerUncalled) {
    world.writeCache("{\"lastcheck\":1,\"list\":[{\"_id\":\"old\"}]}");
    // An empty array is a valid reply, unlike the refused ones further down, so it replaces the
    // old list and takes the current week.
    world.serveCatalogue("[]");
    int called = 0;
    PG::PexaGameList* list = &world.start();
    list->listLoadedCallback = [&] { ++called; };
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(world.cacheText(), "{\"lastcheck\":2817,\"list\":[]}");
    EXPECT_TRUE(list->gameIdList().empty());
    EXPECT_EQ(called, 0);
    // The listener is set here, yet the warning still appears: an empty list ends on the same path
    // as a missing listener.
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Warning, "Pexa Game List Loading callback function is NULL."));
}

TEST_F(SyncTest, WithoutAHostIdEveryEntryIsListed) {
    // The host's id is shared state outside the list, so it is cleared after the world is built
    // and before the list starts. With no id to match, no entry is set aside and thisGameData
    // stays empty.
    PG::PanelPexaBase::currentGameId().reset();
    world.serveCatalogue(kThreeGames);
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(listed(*list), (std::vector<std::string>{"simit", "tea", "chess"}));
    EXPECT_FALSE(list->thisGameData);
}

TEST_F(SyncTest, RefusedRepliesKeepTheCacheAndItsWeek) {
    const std::string old = R"({"lastcheck":2000,"list":[{"_id":"old","rowid":1,"version":1}]})";
    // In turn: an object where an array is due, entries that are not objects, a version given as a
    // string, and text that is not JSON. The third shows that a wrong type refuses the reply
    // instead of being converted.
    for (const char* body : {"{\"not\":\"an array\"}", "[1,2]", R"([{"_id":"a","version":"7"}])", "<html>"}) {
        SCOPED_TRACE(body);
        // The previous round's list is gone before the cache is written again, and the log is
        // cleared only after that, so each message found belongs to this round.
        world.restart();
        world.writeCache(old);
        world.serveCatalogue(body);
        world.log.clear();
        PG::PexaGameList* list = &world.start();
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
        EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "The catalogue reply was refused: "));
        // The old week stays as well, so the next start is still due to download.
        EXPECT_EQ(world.cacheText(), old);
        EXPECT_EQ(listed(*list), (std::vector<std::string>{"old"}));
    }
}

TEST_F(SyncTest, AnUnusableCacheIsSetAsideAndTheDownloadIsDue) {
    // Broken in different ways: nothing to parse, JSON cut short, valid JSON of the wrong shape,
    // and bytes that are not UTF-8.
    for (const char* text : {"", "{\"lastcheck\":", "[1,2,3]", "\xFF\xFE garbage"}) {
        SCOPED_TRACE(text);
        world.restart();
        // Also clears away what earlier rounds set aside, or the count of damaged files would grow
        // with each round.
        std::filesystem::remove_all(world.folder.path() + "/pexagames");
        world.writeCache(text);
        world.serveCatalogue(kThreeGames);
        world.log.clear();
        PG::PexaGameList* list = &world.start();
        // Checked before any further frames: a small cache is read within the start-up step, so
        // its error is already in the log.
        EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "cannot be read"));
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
        EXPECT_EQ(listed(*list), (std::vector<std::string>{"tea", "chess"}));
        // The unusable bytes are kept beside the new cache.
        int aside = 0;
        // Matches only the start of the name, so whatever follows "damaged" in it doesn't matter.
        for (const auto& f : std::filesystem::directory_iterator(world.folder.path() + "/pexagames"))
            aside += f.path().filename().string().find("games.json.damaged") == 0;
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(SyncTest, ACachePathThatIsNotAFileIsSetAsideAndReplaced) {
    const std::string cache = world.cachePath();
    // Each case pairs a label for the trace with the action that puts the wrong kind of thing at
    // the cache's path. Opening a FIFO for reading waits for a writer, so a start-up that opened
    // the path before looking at its type would hang here.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"a folder", [&] { std::filesystem::create_directories(cache); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(cache.c_str(), 0644), 0); }},
    };
    for (const auto& [what, put] : cases) {
        SCOPED_TRACE(what);
        world.restart();
        std::filesystem::remove_all(world.folder.path() + "/pexagames");
        // Makes the cache's parent folder too, which mkfifo needs, while the cache path itself
        // stays free.
        std::filesystem::create_directories(world.imagesPath());
        put();
        world.serveCatalogue(kThreeGames);
        world.log.clear();
        PG::PexaGameList* list = &world.start();
        EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "not a regular file"));
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
        EXPECT_EQ(listed(*list), (std::vector<std::string>{"tea", "chess"}));
        EXPECT_TRUE(std::filesystem::is_regular_file(cache));
    }
}

TEST_F(SyncTest, ALongCatalogueKeepsItsFirstGamesAndTheHostsOwn) {
    std::vector<Game> games;
    // With a limit of 100 this makes game0 to game149, and the host's entry brings the reply to
    // 151.
    const std::size_t total = PG::PexaGameList::kMaxGames + 50;
    for (std::size_t i = 0; i < total; ++i) games.push_back({.id = "game" + std::to_string(i)});
    games.push_back({.id = "simit"});  // the host's own entry, after all the others
    world.serveCatalogue(replyJson(games));
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    const auto ids = listed(*list);
    ASSERT_EQ(ids.size(), PG::PexaGameList::kMaxGames);
    EXPECT_EQ(ids.front(), "game0");
    // Game99 is last, so the cut keeps the front of the reply and the host's entry takes none of
    // the 100 places.
    EXPECT_EQ(ids.back(), "game" + std::to_string(PG::PexaGameList::kMaxGames - 1));
    // The host's entry stands far beyond the limit, so it has to be picked out before the cut is
    // made.
    ASSERT_TRUE(list->thisGameData);
    EXPECT_EQ(list->thisGameData->_id, "simit");
    // The 151 includes the host's entry and the 50 does not: 151 less the host's own and the 100
    // kept.
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Warning, "lists 151 games; the 50 beyond the first 100 are dropped"));

    // The cache holds what was kept, and the next start in the week lists the same.
    world.restart();
    list = &world.start();
    EXPECT_EQ(listed(*list), ids);
}

TEST_F(SyncTest, ABodyOverTheCapIsRefusedAndTheCacheStays) {
    // The limit belongs to the world's settings, so this test builds its own world and leaves the
    // fixture's unused.
    CatalogueWorld small({.maxBodyBytes = 4096});
    simit::test::LoopbackReply huge;
    // 1 MiB against a cap of 4096 bytes.
    huge.generatedBytes = 1u << 20;
    small.server.on("/rawdata", huge);
    PG::PexaGameList* list = &small.start();
    ASSERT_TRUE(small.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_TRUE(small.log.has(LogLevel::Info, "ERROR: body too large"));
    EXPECT_TRUE(small.log.hasContaining(LogLevel::Error, "over the size limit"));
    // This is the fresh cache as the start-up made it. The refused body neither changed it nor
    // stamped the current week, so a later start will ask again.
    EXPECT_EQ(small.cacheText(), "{\"lastcheck\":0,\"list\":[]}");
}

TEST_F(SyncTest, ASlowServerTimesOutAndTheGameGoesOn) {
    CatalogueWorld slow({.connectTimeout_ms = 500, .totalTimeout_ms = 800});
    // The reply itself is good, so only its delay of 5000 ms against a total of 800 can make the
    // transfer fail.
    simit::test::LoopbackReply late = simit::test::LoopbackReply::text(kThreeGames);
    late.delay = std::chrono::milliseconds(5000);
    slow.server.on("/rawdata", late);
    PG::PexaGameList* list = &slow.start();
    // Loading must end without the reply; a list that waited for the server would run into this
    // bound.
    ASSERT_TRUE(slow.runUntil([&] { return list->isLoadingCompleted; }, 2000));
    EXPECT_TRUE(slow.log.hasContaining(LogLevel::Info, "ERROR: "));
    EXPECT_EQ(slow.cacheText(), "{\"lastcheck\":0,\"list\":[]}");
}

// The service over HTTPS: accepted with the test authority, refused without it.
TEST(SyncHttps, AcceptedWithItsAuthorityRefusedWithoutIt) {
    simit::test::TempFolder certs;
    const auto certificates = simit::test::makeTestCertificates(certs.path());
    // A machine without a working openssl skips the test instead of failing it.
    if (!certificates.ok()) GTEST_SKIP() << "openssl could not make test certificates: " << certificates.error;
    simit::test::TempFolder site;
    // The file's name is the path the list asks for, so a plain file server can stand in for the
    // catalogue service.
    ASSERT_TRUE(simit::files::writeAtomic(site.file("rawdata"), std::string_view(kThreeGames)));
    simit::test::TlsFileServer tls(site.path(), certificates);
    ASSERT_TRUE(tls.running()) << tls.error();

    // Both rounds use the same server and differ only in the authority file, so a refusal in the
    // second can only come from checking the certificate.
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        // A new world for each round, so the cache filled in the first can't supply games to the
        // second.
        CatalogueWorld world(simit::HttpSettings{.caFile = trusted ? certificates.caFile : ""});
        // Set after the world is built and before the list starts, so the list asks the HTTPS
        // server and not the world's own.
        PG::CatalogueConfig config = PG::catalogueConfig();
        config.baseUrl = tls.url("");
        PG::setCatalogueConfig(config);
        PG::PexaGameList* list = &world.start();
        ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }, 1200));
        if (trusted) {
            EXPECT_EQ(list->gameIdList(), (std::vector<std::string>{"tea", "chess"}));
            EXPECT_EQ(world.cacheText().rfind("{\"lastcheck\":2817,", 0), 0u);
        } else {
            EXPECT_TRUE(list->gameIdList().empty());
            EXPECT_TRUE(world.log.hasContaining(LogLevel::Info, "ERROR: "));
            // A refused certificate ends like any failed transfer: loading completes with an empty
            // list, and week 0 leaves the download due.
            EXPECT_EQ(world.cacheText(), "{\"lastcheck\":0,\"list\":[]}");
        }
    }
}

}  // namespace

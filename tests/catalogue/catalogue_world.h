// A catalogue test world: a temporary data folder, a captured log, an
// engine with the real HTTP client and the headless share sheet and URL
// opener, and a loopback server that plays the catalogue service. The clock
// of the week id is fixed (and can be moved). The catalogue object is placed
// in the scene by start(), as the start scene does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_config.h"
#include "catalogue/pexa_game_list.h"
#include "platform/engine.h"
#include "platform/headless/headless_share.h"
#include "platform/headless/headless_url_opener.h"
#include "platform/http.h"
#include "platform/log.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace catalogue_test {

// 2024-01-03 23:59:59 UTC: week 2817; one second later week 2818 begins.
inline constexpr double kWeek2817 = 1704326399.0;
inline constexpr std::int32_t kWeekId = 2817;

struct GameText {
    std::string lang, name, detail;
};
struct Game {
    std::string id;
    int version = 1;
    std::vector<GameText> texts = {{"en", "Name", "Detail"}};
    int rowid = 1;
    std::string android = "market://details?id=com.example";
    std::string ios = "itms-apps://itunes.apple.com/app/id1";
};
// The catalogue reply for `games`, as the service writes it ("$numberInt" numbers).
std::string replyJson(const std::vector<Game>& games);
// A JSON string literal for `text` (quotes and escapes).
std::string quoted(const std::string& text);

class CatalogueWorld {
public:
    explicit CatalogueWorld(simit::HttpSettings http = {});
    ~CatalogueWorld();

    simit::test::TempFolder folder;
    simit::test::LoopbackHttpServer server;
    simit::LogCapture log;
    std::unique_ptr<simit::Engine> engine;
    std::shared_ptr<simit::HeadlessShareSheet> share;
    std::shared_ptr<simit::HeadlessUrlOpener> opener;
    double now = kWeek2817;

    std::string cachePath() const { return folder.path() + "/pexagames/games.json"; }
    std::string imagesPath() const { return folder.path() + "/pexagames/images"; }
    std::string cacheText() const;
    void writeCache(const std::string& text) const;

    // Serves `body` as the catalogue reply.
    void serveCatalogue(std::string body);
    // Places the catalogue in a new scene and runs its start-up step.
    Pexa::GameList::PexaGameList& start();
    // A new engine and scene (a second start of the program), keeping the folder and server.
    void restart();
    // Runs frames until `done` or the bound; true when `done` became true.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Runs frames until no transfer is in flight and no image job is pending.
    bool settle(int maxFrames = 3000);
    void frames(int n);

    simit::HttpClient& http() { return *client_; }

private:
    void makeEngine();
    simit::HttpSettings settings_;
    std::shared_ptr<simit::HttpClient> client_;
};

}  // namespace catalogue_test

/*
 * Builds and drives a small running program around the catalogue for the tests. A test first sets
 * what the loopback server answers, then start() puts the catalogue into a scene, and the frame
 * helpers move the engine on until the wanted state is reached. The engine, the HTTP client and
 * the headless services are made together in makeEngine(), which restart() calls again while the
 * folder and the server live on. The engine's pump holds a bare pointer to the client, so the
 * engine has to go before the client is replaced or released.
 */
#include "catalogue_world.h"

#include "platform/job_pool.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "catalogue/panel_pexa_base.h"
#include "catalogue/language_support.h"
#include "platform/http/curl_http_client.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace catalogue_test {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would count as
        // control characters below 0x20 without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04X}", c);
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string replyJson(const std::vector<Game>& games) {
    std::string out = "[";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Game& g = games[i];
        if (i) out += ",";
        // Doubled braces are single ones to fmt, so this leaves two objects open, the game and its
        // data.
        out += fmt::format(R"({{"_id":{},"android":{},"ios":{},"rowid":{{"$numberInt":"{}"}},"version":{{"$numberInt":"{}"}},"data":{{)",
                           quoted(g.id), quoted(g.android), quoted(g.ios), g.rowid, g.version);
        for (std::size_t t = 0; t < g.texts.size(); ++t)
            out += fmt::format(R"({}{}:{{"name":{},"detail":{}}})", t ? "," : "", quoted(g.texts[t].lang),
                               quoted(g.texts[t].name), quoted(g.texts[t].detail));
        // Plain text, not a format string: both braces are written and close the data and the
        // game.
        out += "}}";
    }
    return out + "]";
}

CatalogueWorld::CatalogueWorld(simit::HttpSettings http) : settings_(std::move(http)) {
    simit::log::setStderr(false);
    makeEngine();
}

// The pump calls the client through a bare pointer, which fixes this order.
CatalogueWorld::~CatalogueWorld() {
    engine.reset();
    client_.reset();
}

void CatalogueWorld::makeEngine() {
    // Assigning a new engine directly would build it while the old one is still alive; the reset
    // makes sure that there is one at a time.
    engine.reset();
    engine = std::make_unique<simit::Engine>(7);
    // What the game's assembly hands every launch: its folders, the catalogue's configuration, the host's id.
    simit::paths::set({folder.path(), folder.path(), folder.path()});
    // The clock reads the world's now at the moment it is called, so a test can move the week
    // without a new engine.
    Pexa::GameList::setCatalogueConfig({.baseUrl = server.url(),
                                        .androidWebPrefix = "https://play.example/store/apps/",
                                        .iosWebPrefix = "https://apps.",
                                        .http = settings_,
                                        .maxImageSide = Pexa::GameList::kCardPictureMaxSide,
                                        .utcSeconds = [this] { return now; }});
    Pexa::GameList::PanelPexaBase::currentGameId() = "simit";
    client_ = std::shared_ptr<simit::HttpClient>(simit::makeCurlHttpClient(settings_));
    engine->provide<simit::HttpClient>(client_);
    share = std::make_shared<simit::HeadlessShareSheet>();
    opener = std::make_shared<simit::HeadlessUrlOpener>();
    engine->provide<simit::ShareSheet>(share);
    engine->provide<simit::UrlOpener>(opener);
    engine->addPump([c = client_.get()] { c->pump(); });
}

// The placeholder keeps a missing file apart from an empty one in a comparison.
std::string CatalogueWorld::cacheText() const { return simit::files::readText(cachePath()).value_or("<no file>"); }

void CatalogueWorld::writeCache(const std::string& text) const {
    // The images folder lies inside the folder of games.json, so creating it creates both.
    simit::files::createDirectories(imagesPath());
    simit::files::writeAtomic(cachePath(), std::string_view(text));
}

void CatalogueWorld::serveCatalogue(std::string body) {
    server.on("/rawdata", simit::test::LoopbackReply::text(std::move(body)));
}

Pexa::GameList::PexaGameList& CatalogueWorld::start() {
    engine->assemble([this](simit::Scene& s) {
        s.createObject("PexaGameList").addComponent<Pexa::GameList::PexaGameList>(folder.path());
    });
    engine->frame(1.0f / 60);  // the start-up step
    return Pexa::GameList::PexaGameList::Instance();
}

void CatalogueWorld::restart() { makeEngine(); }

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last.
bool CatalogueWorld::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine->frame(1.0f / 60);
        // Frames take almost no time here; the pause lets the server and the worker threads get on
        // with their work.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

bool CatalogueWorld::settle(int maxFrames) {
    simit::JobPool& jobs = simit::JobPool::of(*engine);
    // Both counts must be zero at the same check, since a finished transfer can leave an image job
    // behind it.
    return runUntil([this, &jobs] { return client_->inFlight() == 0 && jobs.pending() == 0; }, maxFrames);
}

void CatalogueWorld::frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0f / 60);
}

}  // namespace catalogue_test

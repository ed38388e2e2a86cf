// The web program: the game assembled on the web backend. Settings come
// from the served settings file (settings.txt beside the page) and, within
// what a link may change, from the page's address (app/address_settings.h);
// the bot plays in the page with ?bot=1. The data folder (save, catalogue
// cache, preferences) is /data on the browser's storage; the baked assets
// are packed at /assets.
#include <memory>

#include "app/address_settings.h"
#include "app/bot.h"
#include "app/game_assembly.h"
#include "app/launch.h"
#include "app/settings.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/web/web_app.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_data_folder.h"
#include "platform/web/web_feel.h"
#include "platform/web/web_packages.h"
#include "platform/web/web_page.h"
#include "platform/web/web_share.h"
#include "platform/web/web_url_opener.h"

namespace {

using namespace simit;
using namespace simit::app;

// ?bot=1&headless=1: the bot plays as the desktop's --headless --bot does, on an engine of its
// own in frames of 1/60 s as fast as the page allows (a slice each animation frame), once every
// asset has come, on a data folder in memory that is never stored: the same lines as the desktop.
void startHeadlessBot(Engine& page, Launch launch) {
    launch.settings.folders.data = launch.settings.folders.config = "/tmp/simit-bot";
    if (const auto made = files::createDirectories(launch.settings.folders.data); !made)
        log::error("web: the headless bot's folder cannot be made: {}", made.message());
    struct Run {
        std::unique_ptr<BotSession> session;
        bool done = false;
    };
    auto run = std::make_shared<Run>();
    page.addPump([run, launch = std::move(launch)] {
        if (run->done) return;
        if (!run->session) {
            if (web::laterPackageProgress() < 1) return;
            run->session = std::make_unique<BotSession>(launch, GameSeams{});
        }
        if (run->session->play(4000)) {
            run->session->finish();
            run->done = true;
            run->session.reset();
        }
    });
}

void assemble(Engine& engine, const WebStart& start) {
    Options address = applyAddress(start.addressQuery);
    const bool headlessBot = address.bot && address.headless;
    address.headless = headlessBot;  // the page itself always draws
    // An address names no settings file: the served one is the launch's first.
    Launch launch =
        *readLaunch(std::move(address), start.settingsServed ? std::optional(start.settingsText) : std::nullopt);
    launch.settings.folders = start.folders;  // the web backend's, on the browser's storage
    if (headlessBot) {
        startHeadlessBot(engine, std::move(launch));
        return;
    }

    GameSeams seams;
    // ?mute=1 keeps this visit silent without touching the saved sound switch.
    std::shared_ptr<WebAudio> audio = launch.options.mute ? nullptr : std::make_shared<WebAudio>();
    seams.audio = audio;
    if (audio) engine.addPump([audio] { audio->playArrivedLoops(); });
    if (auto* hooks = engine.get<WebHooks>()) {
        // A hidden page stops time and the sound, as on the phone.
        if (audio) {
            hooks->onPause = [audio] { audio->pauseAll(); };
            hooks->onResume = [audio] { audio->resumeAll(); };
        }
    }
    seams.share = std::shared_ptr<ShareSheet>(makeWebShareSheet());
    seams.urlOpener = std::shared_ptr<UrlOpener>(makeWebUrlOpener());
    seams.paste = std::shared_ptr<PasteBoard>(makeWebPasteBoard());
    seams.haptics = std::shared_ptr<Haptics>(makeWebHaptics());
    // The bot's summary comes once the runs' record is stored in the browser.
    bootGame(engine, launch, std::move(seams), [] { return web::DataFolder::instance().stored(); });
    if (launch.bot.runs > 0)
        if (auto* hooks = engine.get<WebHooks>()) hooks->fixedFrameTime = 1.0f / 60.0f;  // it plays by frames
}

}  // namespace

int main() {
    WebOptions options;
    // The engine is made with its seed; the rest of the address is read at assembly.
    options.seed = seedFromAddress(web::addressQuery()).value_or(0);
    runWeb(options, assemble);
    return 0;
}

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
#include "app/settings.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/web/web_app.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_data_folder.h"
#include "platform/web/web_page.h"
#include "platform/web/web_share.h"
#include "platform/web/web_url_opener.h"

namespace {

using namespace simit;
using namespace simit::app;

void assemble(Engine& engine, const WebStart& start) {
    Settings settings;
    if (start.settingsServed && start.settingsText.size() > files::caps::kSettings)
        log::error("The served settings.txt is larger than {} bytes; the defaults apply", files::caps::kSettings);
    else if (start.settingsServed)
        settings.loadText(start.settingsText, "settings.txt");
    const AddressOptions address = applyAddress(start.addressQuery, settings);
    settings.folders = paths::get();  // the web backend's, on the browser's storage

    GameSeams seams;
    // ?mute=1 keeps this visit silent without touching the saved sound switch.
    std::shared_ptr<WebAudio> audio = address.mute ? nullptr : std::make_shared<WebAudio>();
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
    assembleGame(engine, settings, std::move(seams));
    if (address.bot) {
        BotOptions bot;
        bot.runs = address.runs;
        bot.seed = address.seed.value_or(1);
        bot.missAfter = address.botMissAfter;
        bot.declineContinue = address.botDeclineContinue;
        // Its summary comes once the runs' record is stored in the browser.
        engine.scene().createObject("Bot").addComponent<BotPlayer>(bot, [] { return web::DataFolder::instance().stored(); });
        if (auto* hooks = engine.get<WebHooks>()) hooks->fixedFrameTime = 1.0f / 60.0f;  // it plays by frames
    }
}

}  // namespace

int main() {
    WebOptions options;
    // The engine is made with its seed; the rest of the address is read at assembly.
    options.seed = seedFromAddress(web::addressQuery()).value_or(0);
    runWeb(options, assemble);
    return 0;
}

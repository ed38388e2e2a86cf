#include "app/game_assembly.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/ad_overlay.h"
#include "app/catalogue_templates.h"
#include "app/feel/menu_feel.h"
#include "app/feel/round_feel.h"
#include "app/menu_scene.h"
#include "app/pause_overlay.h"
#include "app/replay_overlay.h"
#include "app/templates.h"
#include "app/transfer_client.h"
#include "catalogue/catalogue_config.h"
#include "catalogue/pexa_game_list.h"
#include "front/menu_controller.h"
#include "front/menu_replays.h"
#include "platform/ads/simulated_ads.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/texture_file.h"
#include "platform/wav.h"
#include "services/ads_controller.h"
#include "services/audio_controller.h"
#include "services/game_texts.h"
#include "services/global_data.h"

namespace simit::app {

namespace {

// Resolves the Linux link to the running binary, so the result does not depend on the working
// directory; if the link can't be read, it falls back to the working directory itself.
std::string executableFolder() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

void provideSeams(Engine& engine, const Settings& s, GameSeams seams) {
    if (seams.audio) engine.provide<AudioBackend>(seams.audio);
    if (seams.share) engine.provide<ShareSheet>(seams.share);
    if (std::shared_ptr<UrlOpener> opener = seams.urlOpener) {
        engine.provide<UrlOpener>(opener);
        engine.addPump([opener] { opener->poll(); });
    }
    if (seams.paste) engine.provide<PasteBoard>(seams.paste);
    if (seams.haptics) engine.provide<Haptics>(seams.haptics);

    // The catalogue is the one thing that transfers: without its address, nothing loads the library ahead.
    HttpSettings http = s.catalogue.http;
    http.loadAhead = !s.catalogue.baseUrl.empty();
    std::shared_ptr<HttpClient> client = makeTransferClient(http);
    engine.provide<HttpClient>(client);
    engine.addPump([client] { client->pump(); });

    AdsController::Configure(s.ads);
    ads::installSimulatedNetworks(engine, s.simulatedAds);
    ads::setBannerHeightSource(engine, [] { return AdsController::adHeight(); });
    Pexa::GameList::setCatalogueConfig(s.catalogue);
}

}  // namespace

std::string findAssets() {
    if (const char* env = std::getenv("SIMIT_ASSETS"); env && *env) return env;
    const std::string exe = executableFolder();
    // Installed: the assets folder where the install put it beside the program's folder
    // (share/simit/assets from bin, or as the build's install folders say); in a build tree, beside it.
#ifndef SIMIT_INSTALLED_ASSETS
#define SIMIT_INSTALLED_ASSETS "../share/simit/assets"
#endif
    for (const std::string& candidate : {exe + "/" SIMIT_INSTALLED_ASSETS, exe + "/assets", exe + "/../assets"}) {
        if (!files::isDirectory(candidate)) continue;
        std::error_code ec;
        const auto tidy = std::filesystem::weakly_canonical(candidate, ec);
        return ec ? candidate : tidy.string();
    }
    return exe + "/assets";
}

paths::Folders foldersFor(const Options& o) {
    paths::Folders f = paths::xdgDefaults();
    if (!o.dataDir.empty()) {
        f.data = o.dataDir;
        f.config = o.dataDir;
        f.dataInCurrentFolder = f.configInCurrentFolder = false;
    }
    if (f.dataInCurrentFolder) log::warning("HOME is not set: progress is kept in {}", f.data);
    if (f.configInCurrentFolder) log::warning("HOME is not set: preferences are kept in {}", f.config);
    f.assets = findAssets();
    files::createDirectories(f.data);
    files::createDirectories(f.config);
    return f;
}

namespace {
// A shared replay's link opens the web build's page: one of http or https, or none (the code alone).
std::string replayWebAddress(const std::string& address) {
    if (address.empty()) return address;
    if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0) {
        if (address.find_first_of(" \t\r\n#") == std::string::npos) return address;
    }
    log::warning(
        "Setting replay.web_address = '{}' is not an http or https address without spaces or '#'; shared "
        "replays carry their code alone",
        address);
    return {};
}

// The game's texts and the other-games panel speak the `language` setting's language.
void chooseLanguage(const Settings& settings) {
    const std::string& setting = settings.language;
    std::optional<TextLanguage> chosen = GameTexts::fromSetting(setting, systemLocale());
    if (!chosen) {
        log::warning("Setting language = '{}' is not auto, en or tr; using auto", setting);
        // The result is dereferenced without another check, so "auto" has to yield a language for
        // every system locale.
        chosen = GameTexts::fromSetting("auto", systemLocale());
    }
    GameTexts::setLanguage(*chosen);
}
}  // namespace

Game assembleGame(Engine& engine, const Settings& settings, GameSeams seams) {
    // Everything below reads the game's state from this engine. The save, the replays, the
    // catalogue cache and the preferences are handed their folders below; the resource store
    // finds the assets, and the menu says where progress is kept, by the engine's folders.
    paths::set(engine, settings.folders);
    chooseLanguage(settings);
    Resources& res = engine.resources();
    res.setTextureLoader(loadTextureFile);  // every backend's one loader
    wav::installLoader(res);
    setPrefs(std::make_unique<Prefs>(settings.folders.config));
    provideSeams(engine, settings, std::move(seams));

    // A software rasteriser gets the lighter round meshes.
    const meshes::Detail detail = engine.screen().softwareRenderer ? meshes::Detail::Light : meshes::Detail::Full;
    registerTemplates(res, detail);
    registerCatalogueTemplates(res);
    registerMenuTemplates(res);

    Game game;
    engine.assemble([&](Scene& scene) {
        // The bootstrap first, so every sound is registered before anything plays.
        scene.createObject("GlobalData").addComponent<GlobalData>();
        scene.createObject("AdsController").addComponent<AdsController>();
        scene.createObject("PexaGameList").addComponent<Pexa::GameList::PexaGameList>(settings.folders.data);
        game.play = buildPlayScene(scene, settings.folders);
        game.menu = &buildMenuScene(scene, game.play, detail);
        addMenuFeel(scene, *game.menu, *game.play.panelMENU);
        if (GameController* gc = game.play.controller.get()) buildReplayOverlay(scene, *gc);
        buildPauseOverlay(scene);
        buildAdOverlay(scene);
    });
    if (RoundFeel* feel = game.play.feel.get()) feel->vibration = settings.vibration;
    if (MenuReplays* replays = scene().findComponent<MenuReplays>()) {
        replays->clock = [] {
            return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        };
        replays->webAddress = replayWebAddress(settings.replayWebAddress);
    }
    return game;
}

}  // namespace simit::app

// A fresh engine is a fresh game: the settings and the state the game's
// classes share (folders, preferences, language, the ads' and the
// catalogue's configuration, the panels' inputs, the single instances) are
// the engine's, whether the engines come one after the other or live at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "app/settings.h"
#include "catalogue/catalogue_config.h"
#include "catalogue/language_support.h"
#include "catalogue/panel_pexa_base.h"
#include "catalogue/pexa_game_list.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"
#include "progress/replay_store.h"
#include "round/game_controller.h"
#include "services/ads_controller.h"
#include "services/game_texts.h"
#include "support/temp_folder.h"

namespace {

namespace PG = Pexa::GameList;
using simit::app::Settings;

constexpr float kFrame = 1.0f / 60;

// What one game was given and what it keeps while it runs, as the game's code reads it now.
struct Seen {
    std::string data, banner, catalogue, androidPrefix;
    TextLanguage language = TextLanguage::English;
    PG::LANGUAGE panelLanguage = PG::LANGUAGE::NONE;
    bool soundKey = false;
    bool hasColours = false;
    GameController* controller = nullptr;
};

Seen seenNow() {
    Seen s;
    s.data = GameProgress::Instance().dataFolder();
    s.banner = AdsController::ADDID_ADMOB_ANDROID_BANNER();
    s.catalogue = PG::catalogueConfig().baseUrl;
    s.androidPrefix = PG::catalogueConfig().androidWebPrefix;
    s.language = GameTexts::language();
    s.panelLanguage = PG::LanguageSupport::currentLang();
    s.soundKey = simit::prefs().hasKey("soundOn");
    s.hasColours = !PG::PanelPexaBase::colorList().empty();
    s.controller = &GameController::Instance();
    return s;
}

// Reads the game's state from inside its own engine's frame.
class Witness : public simit::Component {
public:
    Seen seen;

protected:
    void onFrame() override { seen = seenNow(); }
};

class GameContext : public ::testing::Test {
protected:
    simit::test::TempFolder tmp;
    simit::LogCapture log;

    // A game whose every deployment value names it.
    Settings settingsFor(const std::string& name, const std::string& language) const {
        Settings s;
        s.folders = {tmp.file(name), tmp.file(name), SIMIT_BINARY_DIR "/assets"};
        simit::files::createDirectories(s.folders.data);
        s.set("catalogue.base_url", "http://127.0.0.1:9/" + name);  // nothing listens
        s.set("store.android_web_prefix", "https://" + name + ".example/");
        s.set("ads.google.banner_id", "pub-" + name + "/1");
        s.set("ads.simulated.force", "fail");
        s.set("language", language);
        return s;
    }
    static std::unique_ptr<simit::Engine> launch(const Settings& settings) {
        simit::app::Options headless;
        headless.headless = true;
        const simit::app::Launch launch = simit::app::makeLaunch(headless, settings);
        auto engine = std::make_unique<simit::Engine>(launch.seed);
        simit::app::bootGame(*engine, launch, simit::app::headlessSeams());
        engine->frame(kFrame);
        return engine;
    }
    // The player's sound switch and the panel's language, changed while the game runs.
    static void play() {
        simit::prefs().setInt("soundOn", 0);
        PG::LanguageSupport::SetLanguage(PG::LANGUAGE::TR);
    }
    void expectGame(const Seen& s, const std::string& name, TextLanguage language) const {
        EXPECT_EQ(s.data, tmp.file(name));
        EXPECT_EQ(s.banner, "pub-" + name + "/1");
        EXPECT_EQ(s.catalogue, "http://127.0.0.1:9/" + name);
        EXPECT_EQ(s.androidPrefix, "https://" + name + ".example/");
        EXPECT_EQ(s.language, language);
        EXPECT_TRUE(s.hasColours) << "the menu gave the panels their colours";
    }
};

TEST_F(GameContext, AGameAfterAnotherStartsFresh) {
    auto first = launch(settingsFor("first", "tr"));
    play();
    const Seen a = seenNow();
    expectGame(a, "first", TextLanguage::Turkish);
    EXPECT_TRUE(a.soundKey);
    first.reset();

    auto second = launch(settingsFor("second", "en"));
    const Seen b = seenNow();
    expectGame(b, "second", TextLanguage::English);
    EXPECT_FALSE(b.soundKey) << "the first game's unsaved switch stayed with it";
    EXPECT_EQ(b.panelLanguage, PG::LANGUAGE::NONE);
    EXPECT_NE(b.controller, nullptr);
}

TEST_F(GameContext, TwoGamesAliveAtOnceKeepTheirOwn) {
    auto first = launch(settingsFor("first", "tr"));
    play();
    auto& witness = first->scene().createObject("witness").addComponent<Witness>();
    auto second = launch(settingsFor("second", "en"));  // now the current engine

    const Seen b = seenNow();
    expectGame(b, "second", TextLanguage::English);
    EXPECT_FALSE(b.soundKey);
    EXPECT_EQ(b.panelLanguage, PG::LANGUAGE::NONE);
    EXPECT_EQ(&b.controller->gameObject().scene(), &second->scene());

    // The first engine's frame runs its own game, though the second was made later.
    first->frame(kFrame);
    expectGame(witness.seen, "first", TextLanguage::Turkish);
    EXPECT_TRUE(witness.seen.soundKey);
    EXPECT_EQ(witness.seen.panelLanguage, PG::LANGUAGE::TR);
    EXPECT_EQ(&witness.seen.controller->gameObject().scene(), &first->scene());
    EXPECT_EQ(seenNow().controller, b.controller) << "after that frame the second is current again";

    second.reset();
    const Seen a = seenNow();
    expectGame(a, "first", TextLanguage::Turkish);
    EXPECT_EQ(a.controller, witness.seen.controller);
}

TEST_F(GameContext, TwoGamesAliveAtOnceWriteToTheirOwnFolders) {
    auto first = launch(settingsFor("first", "tr"));
    GameProgress& progress = GameProgress::Instance();
    ReplayStore& replays = ReplayStore::Instance();
    auto second = launch(settingsFor("second", "en"));  // now the current engine

    // The first game saves while the second is current: its files go where its launch said.
    progress.data.scoreBest = 41;
    progress.Save();
    EXPECT_TRUE(replays.DayRunStarted(20458));
    EXPECT_EQ(progress.SavePath(), tmp.file("first/GameProgress.dat"));
    auto bestIn = [&](const std::string& name) {
        const auto bytes = simit::files::readFile(tmp.file(name + "/GameProgress.dat"));
        if (!bytes) return -1;
        const auto decoded = progress_codec::decode(*bytes);
        return decoded.record ? decoded.record->scoreBest : -1;
    };
    EXPECT_EQ(bestIn("first"), 41);
    EXPECT_EQ(bestIn("second"), 0) << "the second game's save was written by the second alone";
    EXPECT_TRUE(simit::files::exists(tmp.file("first/TablesOfTheDay.txt")));
    EXPECT_FALSE(simit::files::exists(tmp.file("second/TablesOfTheDay.txt")));
    // Each catalogue keeps its cache under its own game's folder.
    EXPECT_TRUE(simit::files::isDirectory(tmp.file("first/pexagames")));
    EXPECT_TRUE(simit::files::isDirectory(tmp.file("second/pexagames")));
    EXPECT_EQ(PG::PexaGameList::imageFolderPath(), tmp.file("second/pexagames/images"));
    first->frame(kFrame);
    EXPECT_EQ(seenNow().data, tmp.file("second"));
}

}  // namespace

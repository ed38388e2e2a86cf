// Puts the game together on an engine: its folders, the resource loaders
// (the one texture loader every backend uses), preferences, the transfer
// client, ad networks, the catalogue's configuration, object templates and
// the start scene. The program's entries reach it through bootGame
// (app/launch.h). Shared by the desktop and headless runs,
// the bot, scenario tests and benchmarks. Main thread.
#pragma once

#include <memory>

#include "app/command_line.h"
#include "app/play_scene.h"
#include "app/settings.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/paste_board.h"
#include "platform/paths.h"
#include "platform/ref.h"
#include "platform/share.h"
#include "platform/url_opener.h"

class MenuController;

namespace simit::app {

// Folders from the options: --data-dir puts data and config there, else XDG (both made when missing).
paths::Folders foldersFor(const Options& options);
// Where the baked assets are: $SIMIT_ASSETS, else beside the installed program, else the build's.
std::string findAssets();

// The platform edges that differ between the desktop, web and headless runs,
// each given by the program's backend (app/headless/headless_seams.h for a run
// without a window). One left empty leaves the game without it: silent, no
// share sheet, no links opened.
struct GameSeams {
    std::shared_ptr<AudioBackend> audio;
    std::shared_ptr<ShareSheet> share;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<PasteBoard> paste;
    std::shared_ptr<Haptics> haptics;
};

struct Game {
    PlayScene play;
    Ref<MenuController> menu;
};

// The game's state on `engine` from `settings` (folders, preferences, language, the
// catalogue's and the ads' configuration), loaders, seams and the start scene
// (assembled: creation hooks have run when it returns). `engine` is the current
// one (the last made), as it is where every program and test assembles.
Game assembleGame(Engine& engine, const Settings& settings, GameSeams seams);

}  // namespace simit::app

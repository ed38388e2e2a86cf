// Puts the game together on an engine: resource loaders, preferences,
// object templates, the start scene. Shared by the desktop and headless runs,
// the bot, scenario tests and benchmarks.
#pragma once

#include "app/command_line.h"
#include "app/settings.h"
#include "platform/engine.h"

namespace simit::app {

// Folders from the options: --data-dir puts data and config there, else XDG.
void setFolders(const Options& options);
// Where the baked assets are: $SIMIT_ASSETS, else beside the installed program, else the build's.
std::string findAssets();

// Loaders, seams and the start scene.
void assembleGame(Engine& engine, const Settings& settings, const Options& options);

}  // namespace simit::app

// What one launch of the game is asked to do, whichever entry started it.
// The desktop's command line (app/command_line.h) and the page's address
// (app/address_settings.h) are read into the same Options by the one option
// reader; readLaunch reads the launch's settings from them in the one order
// every entry keeps, and makeLaunch turns options and settings into a Launch,
// the one place the bot's options, the seed and the headless screen are
// worked out; bootGame assembles the game from it on the engine a backend
// made (the window's, the page's or a headless one). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/bot.h"
#include "app/command_line.h"
#include "app/game_assembly.h"
#include "app/settings.h"
#include "platform/engine.h"
#include "platform/screen.h"

namespace simit::app {

struct Launch {
    Options options;    // as asked
    Settings settings;  // its folders are where the save, the catalogue cache and the preferences are kept
    BotOptions bot;     // runs 0: the bot does not play
    // The engine's seed: the one asked for, else 1 headless (a run that repeats), 0 in a window or
    // the page (from the clock).
    std::uint64_t seed = 0;
    // The screen of a run without a window: --size in pixels, else a phone's portrait.
    Screen screen;
    // The replay the menu offers, as a code: the address's as given; the command line's read from
    // the file it names when it names one (the entry reads it, at the moment it always has).
    std::string replay;
};

Launch makeLaunch(Options options, Settings settings);

// The launch's settings, read in the same order by every entry: first the deployment's file (the
// one --settings names, or the page's settings.txt as `served`, when it was served), then each
// --set (or the address's set=) as given, later ones over earlier ones; then makeLaunch. A key
// nothing reads and a line that does not read are warnings naming the file or the --set; the
// rest applies. Empty when the file --settings names cannot be read (logged as an error). The
// entry gives the launch its folders (settings.folders) before it boots.
std::optional<Launch> readLaunch(Options options, const std::optional<std::string>& served = std::nullopt);

// The one boot step: a headless engine gets the launch's screen (a backend's has its window's),
// the game is assembled on `seams` with the launch's settings and folders, and in a window or the
// page the menu is handed the replay to offer and the bot comes to play. `botSettled`, when given,
// holds the bot's summary back until it answers true (BotPlayer). `engine` is the current one.
Game bootGame(Engine& engine, const Launch& launch, GameSeams seams, std::function<bool()> botSettled = nullptr);

}  // namespace simit::app

// What one launch of the game is asked to do, whichever entry started it.
// The desktop's command line (app/command_line.h) and the page's address
// (app/address_settings.h) are read into the same Options by the one option
// reader; makeLaunch turns those and the settings into a Launch, the one
// place the bot's options, the seed and the headless screen are worked out;
// bootGame assembles the game from it on the engine a backend made (the
// window's, the page's or a headless one). Main thread.
#pragma once

#include <cstdint>
#include <functional>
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

// The one boot step: a headless engine gets the launch's screen (a backend's has its window's),
// the game is assembled on `seams` with the launch's settings and folders, and in a window or the
// page the menu is handed the replay to offer and the bot comes to play. `botSettled`, when given,
// holds the bot's summary back until it answers true (BotPlayer). `engine` is the current one.
Game bootGame(Engine& engine, const Launch& launch, GameSeams seams, std::function<bool()> botSettled = nullptr);

}  // namespace simit::app

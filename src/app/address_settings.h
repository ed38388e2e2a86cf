// The web page's address as the game's options (app/command_line.h's Options,
// each parameter read by the command line's own option reader, so that a
// value means on the page what it means after --NAME=): "?bot=1&runs=3&seed=7" and,
// for development, "?set=key=value" (repeated). An address is outside input
// (anyone can send a player a link), so it may set only what cannot send the
// player's game elsewhere: the bot's options, the seed, the sound for this
// visit and the simulated ads' tuning. The catalogue address, the store
// prefixes and the ad ids come from the served settings file alone; a link
// that tries to set one is refused with a warning naming the key. A
// malformed parameter is a warning too; the rest applies. A link's runs stop
// at 100000 and its bot-miss-after at 1000000.
//   bot=1                      the bot plays (also: true, yes)
//   runs=N                     runs the bot plays (1 .. 100000)
//   seed=N                     the shared random generator's and the bot's seed
//   bot-miss-after=K           the bot misses once a run reaches K points
//   bot-decline-continue=1     the bot turns down the continue offer
//   bot-reaction=FRAMES        spread of the bot's tap timing error (0 to 600)
//   bot-trace=1                the bot's run lines end with their event trace's checksum
//   table=2027-01-05           the bot plays that day's table (--bot-table)
//   frames=N                   the headless bot stops after N frames (as --frames)
//   headless=1                 the bot plays as the desktop's --headless does: as fast as it can,
//                              drawing nothing, on a data folder of its own that is never stored
//   replay=CODE                the menu offers to show that replay (a code says only what to
//                              replay; one that does not read is refused with a message)
//   mute=1                     silent for this visit (the saved switch is kept)
//   set=key=value              one allowed setting
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"

namespace simit::app {

// "?a=1&b=x%20y" -> {{"a","1"},{"b","x y"}}: '+' is a space, %XX a byte;
// a parameter without '=' has an empty value. Order and repeats are kept.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);

// Settings a link may change.
bool isSettableFromAddress(std::string_view key);

// The seed alone (quietly: applyAddress reports what is wrong with it).
std::optional<std::uint64_t> seedFromAddress(std::string_view query);

// The address's options; each allowed set= joins the options' sets (as --set would), in order,
// for readLaunch to apply after the served settings file.
Options applyAddress(std::string_view query);

}  // namespace simit::app

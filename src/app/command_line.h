// The simit command line, read the GNU way (getopt_long): a value follows
// its option as `--frames=10` or `--frames 10`, an option may be shortened to
// any prefix that names one option alone, and `--` ends the options.
// parseCommandLine() is a plain function from the arguments to an Options
// record: it keeps no state between calls, prints nothing and never exits
// the process. A misuse is an Invalid error whose message names the option
// (for one line after "simit: "); a choice that does nothing, such as a bot
// option without --bot, is a warning in the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace simit::app {

struct Options {
    bool headless = false;
    std::string dataDir;       // empty: XDG defaults
    std::string settingsFile;  // empty: none
    std::vector<std::string> sets;
    std::optional<std::uint64_t> seed;
    std::optional<long> frames;
    bool help = false;
    bool helpSettings = false;
    bool version = false;
    // The bot.
    bool bot = false;
    int runs = 1;
    int botMissAfter = -1;
    float botReactionFrames = 2.0f;  // spread of the bot's tap timing error (0: a perfect player)
    bool botDeclineContinue = false;
    // Desktop.
    int width = 0, height = 0;  // 0: remembered or default
    bool fullscreen = false;
    bool mute = false;
    bool reportStart = false;
    std::string screenshot;
    bool noVsync = false;       // no vsync and no pacing: frames as fast as they come
    int framesInFlight = 2;     // presented frames left to the driver; 0: no bound
    // Options given that change nothing here, each said in a sentence (the launch goes on).
    std::vector<std::string> warnings;
};

// The largest window side --size accepts (what SDL and the GL drivers allow).
inline constexpr int kMaxWindowSide = 16384;
// Frames a headless run without the bot plays when --frames is not given.
inline constexpr long kHeadlessFrames = 600;
// Frames a window saving a screenshot draws when --frames is not given.
inline constexpr long kScreenshotFrames = 120;

// `args` are the words after the program's name.
simit::Result<Options> parseCommandLine(const std::vector<std::string>& args);
// What --help prints.
std::string usage();
// The line after a misuse's message.
inline constexpr const char* kTryHelp = "Try 'simit --help' for more information.";

}  // namespace simit::app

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
#include <string_view>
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
    bool botTrace = false;                    // run lines end with their event trace's checksum
    std::optional<std::int32_t> botTableDay;  // the bot plays that day's table
    // A replay to watch: a replay code, or a file holding one (read when the game starts).
    std::string replay;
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
// One option by its full long name, read into `options` as the command line reads it, for a
// reader of other words (the page's address): a value is checked as after --NAME=; a switch takes
// "", 1, true or yes (on) and 0, false or no (off). Nothing when it is taken, else why not (the
// command line's own message); `options` is then as it was, or with the option half read.
std::optional<std::string> readOption(Options& options, std::string_view name, const std::string& value);
// What --help prints.
std::string usage();
// The line after a misuse's message.
inline constexpr const char* kTryHelp = "Try 'simit --help' for more information.";

}  // namespace simit::app

// The simit command line. parseCommandLine() never exits the process: it
// returns the options, or an Invalid error whose message is for the user.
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
};

// The largest window side --size accepts (what SDL and the GL drivers allow).
inline constexpr int kMaxWindowSide = 16384;

simit::Result<Options> parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace simit::app

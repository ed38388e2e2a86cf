// The web program's loop, as runDesktop is the desktop's: makes the canvas's
// WebGL 2 context and the shared renderer, reads the data folder back from
// the browser's storage, takes the served settings file (skipped when it has
// not come a second after asking) and waits for the first asset package
// (web_packages.h), all at once, then
// makes the engine (screen size in pixels, density 96 × pixel ratio), lets
// the caller assemble the game and runs one frame per animation frame:
//   page events -> input (web_input.h) -> frame(dt) -> the browser presents
// dt is the real time between animation frames, clamped to 0.1 s. A hidden
// page (visibilitychange, pagehide) is paused as an unfocused window is on
// the desktop: frames carry no time, the engine is told the player is away,
// the pause hook stops the sound, the touches are cancelled, and the data
// folder is stored at once. A lost
// WebGL context skips drawing until it comes back, when the renderer is
// made anew. runWeb returns at once; main() returns after it and the page
// keeps the program running. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/paths.h"

namespace simit {

struct WebOptions {
    std::string canvas = "#canvas";
    // The data folder (save, catalogue cache, preferences) on the browser's storage, and the packed assets.
    paths::Folders folders{.data = "/data", .config = "/data", .assets = "/assets"};
    std::string settingsUrl = "settings.txt";  // beside the page; missing: the defaults
    std::uint64_t seed = 0;                    // 0: from the clock
};

// What the start-up found, for the assembly.
struct WebStart {
    bool settingsServed = false;
    std::string settingsText;  // the served settings file
    std::string addressQuery;  // "?bot=1&runs=3", or empty
    paths::Folders folders;    // the options' folders, for the game to keep its files in
};

// Hooks the game may set during assembly (engine.get<WebHooks>()), as the
// desktop's; and a fixed frame time: above 0, the game runs in frames of
// exactly that length, as many per animation frame as the real time asks
// (at most 0.1 s of them), only the last one drawn (the bot plans its taps in
// frames of 1/60 s).
struct WebHooks {
    std::function<void()> onPause;
    std::function<void()> onResume;
    float fixedFrameTime = 0;
};

void runWeb(const WebOptions& options, std::function<void(Engine&, const WebStart&)> assembleGame);

}  // namespace simit

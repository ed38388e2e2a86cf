// The desktop program's loop: opens the window and the OpenGL renderer,
// attaches them to an engine (screen size in pixels, dpi), sets the texture
// loader, lets the caller assemble the game, then runs frames until the
// window closes:
//   events -> input (sdl_input.h) -> frame(dt) -> present (vsync)
// At most `framesInFlight` presented frames are left to the driver (a fence
// per frame, frames_in_flight.h), and where the swap does not wait for the
// display the loop is paced to its rate (frame_pacer.h). With `frames` set
// (and no screenshot) the loop stops there and logs its frames per second.
// dt comes from the real clock, clamped to 0.1 s; while the window has lost
// focus or is minimised the game is paused: frames carry no time and are
// drawn at a low rate, the engine is told the player is away (the game shows
// its pause on return), and the pause hooks are told so that sound can stop.
// With a screenshot path the loop runs `frames` frames of exactly 1/60 s,
// saves the last one as PNG and returns (works on SDL's offscreen driver).
// Returns the process exit code: 0, or 1 when the window or the screenshot
// failed (with an error line). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/paths.h"

namespace simit {

struct DesktopOptions {
    int width = 0;   // window points; 0 × 0: remembered size, else 450 × 800
    int height = 0;
    bool fullscreen = false;
    std::string screenshotPath;  // non-empty: run `frames` frames, save the last one, exit
    int frames = 0;              // 0: run until closed
    std::string title = "Simit";
    bool rememberWindow = true;  // read and write <config>/window.txt
    bool vsync = true;           // false: no vsync and no pacing, frames as fast as they come
    int framesInFlight = 2;      // presented frames the driver may still be drawing; 0: no bound
    std::uint64_t seed = 0;      // the shared random generator's seed; 0: from the clock
    // Prints "first_frame_ms" (process start to the first frame presented and
    // finished), "presented_wall_ms" (the wall clock then) and "rss_kb" once,
    // as the floor program does, and how long each start-up step took
    // ("start_steps_ms": opening the window, making the renderer, assembling
    // the game, the first frame).
    bool reportStart = false;
    // Where the assets are and where the window's placement is remembered (the config folder).
    paths::Folders folders;
};

// Reads "WxH" (e.g. "450x800"); false when it is not two positive numbers.
bool parseWindowSize(std::string_view text, int& width, int& height);

// Hooks the game may set during assembly (engine.get<DesktopHooks>()): the
// pause and resume of the game when the window loses and regains focus.
struct DesktopHooks {
    std::function<void()> onPause;
    std::function<void()> onResume;
};

int runDesktop(const DesktopOptions& options, std::function<void(Engine&)> assembleGame);

// The pause state as the loop keeps it: paused while unfocused or minimised.
// Kept apart so that tests can drive it.
class PauseState {
public:
    // Returns true when the paused state changed (the hooks are called then).
    bool setFocused(bool focused, DesktopHooks* hooks) { focused_ = focused; return update(hooks); }
    bool setMinimised(bool minimised, DesktopHooks* hooks) { minimised_ = minimised; return update(hooks); }
    bool paused() const { return paused_; }
    // The time a frame carries: none while paused, else the clamped real time.
    float frameTime(float real_s) const;

private:
    bool update(DesktopHooks* hooks);
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
};

}  // namespace simit

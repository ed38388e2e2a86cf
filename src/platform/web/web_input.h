// The page's input to the engine's, as input_meaning.h writes down for every
// backend (the desktop's sdl_input does the same for SDL):
//   touch        every finger with its own id (kTouchBase + the browser's
//                identifier); touchstart -> press, touchmove -> move,
//                touchend -> release, touchcancel -> every touch cancelled.
//                The engine's gather() gives each frame its phases (began,
//                moved, stationary, ended, cancelled).
//   mouse        finger 0: left button down -> press, moves while held ->
//                move, up (or leaving the canvas) -> release
//   wheel        a scroll under the pointer (Ctrl + wheel is the browser's zoom)
//   keys         named and meant as web_keys.h says (arrows move the focus,
//                Enter and Space activate, Escape is Back)
//   back gesture Back (a history entry is kept for it to take)
//   gamepads    those of the standard layout, sampled once a frame (pollPads):
//                buttons and the left stick as on the desktop
// Positions arrive in CSS pixels relative to
// the canvas and become drawing buffer pixels, origin bottom left, y up. The
// events the game takes are kept from the page (no scrolling, zooming, text
// selection or emulated mouse events under play). Callbacks only hand events
// to Input; nothing else runs in them. Main thread only.
#pragma once

#include <array>

#include "platform/input.h"
#include "platform/web/web_keys.h"

namespace simit::web {

class Canvas;

inline constexpr int kTouchBase = 2000;

struct InputTarget {
    Input* input = nullptr;
    const Canvas* canvas = nullptr;
    std::array<PagePad, 4> pads;
};

// Registers the page's event callbacks for `target`, which must outlive them.
void listenToPage(InputTarget& target);
// Samples the page's gamepads and hands what they did to the input (before each frame).
void pollPads(InputTarget& target);

// CSS pixels on the canvas to drawing buffer pixels, y up.
Vector2 toPixels(double cssX, double cssY, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);

}  // namespace simit::web

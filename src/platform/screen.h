// The screen the game is drawn on, as its backend reports it each frame: its
// size in pixels, the edges the system keeps for itself (a notch, rounded
// corners, a gesture bar), its density, and how many pixels make one point,
// the unit a finger's size is reckoned in (a CSS pixel on the web, a window
// coordinate on the desktop). Plain data; the engine owns the current one
// (Engine::screen), main thread only.
#pragma once

#include "platform/math.h"

namespace simit {

// Edges of the screen that the system keeps for itself, in pixels.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct Screen {
    int width = 720;    // pixels
    int height = 1280;  // pixels
    float dpi = 320;
    Insets safeArea;  // pixels kept by the system along each edge
    // Drawn by a software rasteriser, where every vertex and pixel costs CPU
    // time: the game builds its round meshes with fewer segments.
    bool softwareRenderer = false;
    // Pixels a point: the page's drawn pixels per CSS pixel, the desktop's
    // drawable pixels per window coordinate (2 on a high-density display).
    float pixelsPerPoint = 1;
    Vector2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace simit

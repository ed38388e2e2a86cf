// SDL events to the engine's input, as input_meaning.h writes down for every
// backend: a pure mapping from one SDL event to calls on our Input (press /
// move / release / cancelAll, navigate, scroll) plus what the desktop loop
// must do about it (fullscreen, pause, quit).
//   mouse        finger 0: left button down -> press, motion while held ->
//                move, left button up -> release (SDL's mouse events made from
//                touches are skipped: the finger events carry those)
//   touch screen SDL finger events with ids of their own (kFingerBase + id),
//                normalised coordinates scaled to pixels, y flipped
//   wheel        a scroll under the pointer (a touchpad's fractions too)
//   keys, pad    named as input_meaning.h's Key and PadButton, meant as it says
//   left stick   a push past the threshold moves the focus once
//   focus lost   every touch cancelled
// Positions are framebuffer pixels, origin bottom left, y up. Main thread.
#pragma once

#include "platform/input.h"
#include "platform/input_meaning.h"

union SDL_Event;

namespace simit {

// The window as the mapping needs it: mouse coordinates come in points,
// touches are wanted in pixels.
struct InputSurface {
    int width = 1;  // points
    int height = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
};

enum class DesktopAction { None, ToggleFullscreen, FocusLost, FocusGained, Minimised, Restored, Quit,
                           ControllerAdded };

inline constexpr int kFingerBase = 2000;

// The stick's two axes (input_meaning.h's stickPush).
struct StickState {
    StickAxis x;
    StickAxis y;
};

DesktopAction mapEvent(const SDL_Event& event, const InputSurface& surface, Input& input, StickState* stick = nullptr);

}  // namespace simit

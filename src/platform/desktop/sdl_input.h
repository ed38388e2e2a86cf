// SDL events to touches: a pure mapping from one SDL event to calls on our
// Input (press / move / release / cancelAll) plus what the desktop loop must
// do about it (back, fullscreen, pause, quit).
//   mouse        finger 0: left button down -> press, motion while held ->
//                move, left button up -> release (SDL's mouse events made from
//                touches are skipped: the finger events carry those)
//   touch screen SDL finger events with ids of their own (kFingerBase + id),
//                normalised coordinates scaled to pixels, y flipped
//   arrow keys   focus up / down / left / right (held keys repeat)
//   Space, Enter activate (the focused control; in play, a tap); repeats ignored
//   Escape       back (as is the Android back key)
//   gamepad      D-pad and left stick move the focus, A activates, B is back
//   focus lost   every touch cancelled
// Navigation goes to the engine's Input as backend-neutral commands (input.h).
// Positions are framebuffer pixels, origin bottom left, y up. Main thread.
#pragma once

#include "platform/input.h"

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

// The stick's last direction per axis (-1, 0, 1): a push past the threshold
// moves the focus once; it must come back near the middle before the next.
struct StickState {
    int x = 0;
    int y = 0;
};

DesktopAction mapEvent(const SDL_Event& event, const InputSurface& surface, Input& input, StickState* stick = nullptr);

}  // namespace simit

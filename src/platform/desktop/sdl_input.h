// SDL events to touches: a pure mapping from one SDL event to calls on our
// Input (press / move / release / cancelAll) plus what the desktop loop must
// do about it (back, fullscreen, pause, quit).
//   mouse        finger 0: left button down -> press, motion while held ->
//                move, left button up -> release (SDL's mouse events made from
//                touches are skipped: the finger events carry those)
//   touch screen SDL finger events with ids of their own (kFingerBase + id),
//                normalised coordinates scaled to pixels, y flipped
//   Space, Enter a tap of finger kKeyFinger at the centre (key repeats ignored)
//   gamepad A    a tap of finger kPadFinger at the centre; B is back
//   Escape       back (as is the Android back key)
//   focus lost   every touch cancelled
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

enum class DesktopAction { None, Back, ToggleFullscreen, FocusLost, FocusGained, Minimised, Restored, Quit,
                           ControllerAdded };

inline constexpr int kKeyFinger = 1000;
inline constexpr int kPadFinger = 1001;
inline constexpr int kFingerBase = 2000;

DesktopAction mapEvent(const SDL_Event& event, const InputSurface& surface, Input& input);

}  // namespace simit

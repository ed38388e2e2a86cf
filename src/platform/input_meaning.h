// One meaning for every input on every backend. The desktop (SDL) and the web
// (the page's events) name each key and pad button they get in the terms
// below and ask meaningOf() what it is; they turn touches, the mouse and the
// wheel into the engine's input as the table says. Game code sees only the
// engine's touches, navigation commands and scrolls (input.h), never a
// backend's key codes.
//
//   the player                                  the engine's input
//   ------------------------------------------  -------------------------------------------
//   a finger on a touch screen                  a touch with a finger id of its own
//   the left mouse button: press, drag, release touch 0 (the other buttons: nothing)
//   focus lost, page hidden, touches cancelled  every touch cancelled
//   the wheel, a touchpad's two-finger scroll   a Scroll under the pointer (wheelNotches)
//   Up, Down, Left, Right (held: they repeat)   focus Up, Down, Left, Right
//   D-pad, left stick (once a push: stickPush)  focus Up, Down, Left, Right
//   Enter, keypad Enter, Space                  Activate (a held key once)
//   pad A, pad Start                            Activate
//   Escape, pad B, pad Back                     Back (a held key once)
//   the system's back: the browser's back       Back
//     gesture, a phone's back key
//   F11, Alt+Enter                              Fullscreen: the desktop's window toggles;
//                                               the browser keeps its own
//   any key with Ctrl, Alt or Meta held         nothing: the system's or the browser's
//     (Alt+Enter aside)                         shortcut
//   any other key or button                     nothing (the browser keeps the event)
//
// A pad is read on the desktop through SDL's game controllers and in the
// browser through the page's gamepads of the standard layout.
//
// Activate presses the focused control, or the screen's main one when none
// is focused yet (play, Continue, the panel's back); with no control to
// focus it is a tap at the screen's centre, so in play Enter, Space and A
// leap. Back presses the screen's back control while it can be reached (an
// ad's close once it shows, the other-games panel's back, the continue
// offer's No thanks); with none it does nothing. Pure functions; any thread.
#pragma once

#include <optional>

#include "platform/input.h"

namespace simit {

enum class Key { Other, Up, Down, Left, Right, Enter, Space, Escape, SystemBack, F11 };

enum class PadButton { Other, DpadUp, DpadDown, DpadLeft, DpadRight, A, B, Start, Back };

struct KeyStroke {
    Key key = Key::Other;
    bool repeat = false;  // the system's repeat of a held key
    bool alt = false;
    bool ctrl = false;
    bool meta = false;  // the Windows, Command or Super key
};

enum class InputMeaning { None, Up, Down, Left, Right, Activate, Back, Fullscreen };

InputMeaning meaningOf(const KeyStroke& stroke);
InputMeaning meaningOf(PadButton button);

// The navigation command a meaning stands for; none for None and Fullscreen
// (the backend's own business).
std::optional<NavCommand> commandOf(InputMeaning meaning);

// One axis of a pad's left stick: a push past about half way is one move, and
// the stick must come back near the middle (a quarter) before the next.
struct StickAxis {
    int last = 0;  // the direction of the push still held: -1, 0 or 1
};
// The axis at `value` (-1 .. 1; > 0 right or down): -1 or 1 when that is a new push, else 0.
int stickPush(StickAxis& axis, float value);
// The focus move of a new push on the horizontal or the vertical axis.
InputMeaning stickMeaning(bool horizontal, int push);

// How a backend reports a wheel's turn.
enum class WheelUnit {
    Clicks,      // SDL: clicks (fractions from a touchpad), > 0 away from the player
    PagePixels,  // a page's WheelEvent in pixels, > 0 toward the player; 100 a click
    PageLines,   // in lines, > 0 toward the player; 3 a click
    PagePages,   // in pages, > 0 toward the player; a page is 8 clicks
};
// A turn in the engine's notches (Scroll::notches: > 0 down a list, a click is 1).
float wheelNotches(double amount, WheelUnit unit);

}  // namespace simit

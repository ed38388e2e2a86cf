// SDL events to touches and navigation commands, as a table: each case feeds a
// few SDL events through the mapping and reads the touches and commands of the next frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/sdl_input.h"

namespace {

using simit::DesktopAction;
using simit::TouchPhase;
using Nav = simit::NavCommand;

// The window is 200 × 400 points drawn at 400 × 800 pixels (a high-DPI screen).
const simit::InputSurface kSurface{200, 400, 400, 800};

// Position in window points from the top left, as SDL reports it. The surface doubles it and flips
// y: (50, 100) becomes x = 100 and y = 800 - 200 = 600. A zero device id stands for a real mouse;
// SDL_TOUCH_MOUSEID marks a click that SDL made from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// The state is a mask of the buttons held during the motion, not a single button number:
// SDL_BUTTON_LMASK makes a drag, 0 a mere hover.
SDL_Event mouseMotion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}
// SDL gives finger positions as fractions of the window, from the top left, so they scale by the
// pixel size directly: (0.25, 0.25) becomes x = 100 and y = 800 - 200 = 600, the same point as the
// mouse at (50, 100).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A nonzero repeat marks the events the system sends while a key is held. The table needs it
// because the arrows act on repeats and Space does not; the modifier separates Alt+Enter from
// plain Enter.
SDL_Event key(Uint32 type, SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
// Only the type tells a press from a release here; the event's own state field stays zero in both.
SDL_Event pad(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}
// The value runs from -32768 to 32767, with y positive downwards. The cases treat 12000 as too
// small for a push and 1000 as back in the middle. After 30000, a dip to 20000 does not allow a
// second move.
SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}
// Window events share one SDL type; the kind, such as focus lost or minimised, is in this second
// field.
SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A touch as the game sees it: pixels from the bottom left. Finger 0 is the mouse, and a real
// finger is kFingerBase plus its SDL id, so the two cannot be confused.
struct Expected {
    int finger;
    TouchPhase phase;
    float x, y;
};

// Splitting the events in two lets a case start with something already held. A press in the first
// part shows up as Stationary, Moved, Ended or Cancelled in the checked frame, while a press in
// the second part shows up as Began.
struct Case {
    std::string name;
    std::vector<SDL_Event> before;  // mapped, then one frame gathered (not checked)
    std::vector<SDL_Event> events;  // mapped, then the frame checked
    // The order does not matter, since touches are looked up by finger, but the number must match
    // exactly.
    std::vector<Expected> touches;
    // Compared with the result of the last event only; actions from earlier events of the case are
    // not checked.
    DesktopAction lastAction = DesktopAction::None;
    std::vector<simit::NavCommand> nav = {};  // the navigation commands of the checked frame
};


// The table also fixes what must not happen: a case that lists no touches or commands fails if the
// mapping produces one.
TEST(DesktopInputMapping, EventsBecomeTouches) {
    const std::vector<Case> cases = {
        {"left button down presses finger 0 in pixels, y flipped",
         {}, {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100)}, {{0, TouchPhase::Began, 100, 600}}},
        {"motion with the button held moves",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100)}, {mouseMotion(60, 100, SDL_BUTTON_LMASK)},
         {{0, TouchPhase::Moved, 120, 600}}},
        {"held without motion stays",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100)}, {}, {{0, TouchPhase::Stationary, 100, 600}}},
        {"motion without a button is no touch", {}, {mouseMotion(60, 100, 0)}, {}},
        {"right button is no touch", {}, {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)}, {}},
        {"mouse made from a touch is skipped (the finger event carries it)",
         {}, {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, {}},
        {"button up releases",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100)}, {mouseButton(SDL_MOUSEBUTTONUP, 50, 100)},
         {{0, TouchPhase::Ended, 100, 600}}},
        {"a click between two frames is a tap: began now, ended next frame",
         {}, {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100), mouseButton(SDL_MOUSEBUTTONUP, 50, 100)},
         {{0, TouchPhase::Began, 100, 600}}},
        {"finger down from normalised coordinates",
         {}, {finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f)}, {{simit::kFingerBase + 7, TouchPhase::Began, 100, 600}}},
        {"two fingers at once",
         {}, {finger(SDL_FINGERDOWN, 1, 0, 0), finger(SDL_FINGERDOWN, 2, 1, 1)},
         {{simit::kFingerBase + 1, TouchPhase::Began, 0, 800}, {simit::kFingerBase + 2, TouchPhase::Began, 400, 0}}},
        {"finger motion and lift",
         {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)}, {finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f)},
         {{simit::kFingerBase + 3, TouchPhase::Moved, 200, 600}}},
        {"finger up ends", {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)}, {finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
         {{simit::kFingerBase + 3, TouchPhase::Ended, 200, 400}}},
        {"Space activates", {}, {key(SDL_KEYDOWN, SDLK_SPACE)}, {}, DesktopAction::None, {Nav::Activate}},
        {"Space held repeats nothing", {}, {key(SDL_KEYDOWN, SDLK_SPACE, 0, 1)}, {}},
        {"Enter activates", {}, {key(SDL_KEYDOWN, SDLK_RETURN)}, {}, DesktopAction::None, {Nav::Activate}},
        {"keypad Enter activates", {}, {key(SDL_KEYDOWN, SDLK_KP_ENTER)}, {}, DesktopAction::None, {Nav::Activate}},
        {"Alt+Enter toggles fullscreen, nothing activated", {}, {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)}, {},
         DesktopAction::ToggleFullscreen},
        {"F11 toggles fullscreen", {}, {key(SDL_KEYDOWN, SDLK_F11)}, {}, DesktopAction::ToggleFullscreen},
        {"Escape is back", {}, {key(SDL_KEYDOWN, SDLK_ESCAPE)}, {}, DesktopAction::None, {Nav::Back}},
        {"the back key is back", {}, {key(SDL_KEYDOWN, SDLK_AC_BACK)}, {}, DesktopAction::None, {Nav::Back}},
        {"arrows move the focus, a held one walks on", {},
         {key(SDL_KEYDOWN, SDLK_UP), key(SDL_KEYDOWN, SDLK_DOWN), key(SDL_KEYDOWN, SDLK_LEFT),
          key(SDL_KEYDOWN, SDLK_RIGHT), key(SDL_KEYDOWN, SDLK_RIGHT, 0, 1)},
         {}, DesktopAction::None, {Nav::Up, Nav::Down, Nav::Left, Nav::Right, Nav::Right}},
        {"other keys do nothing", {}, {key(SDL_KEYDOWN, SDLK_a)}, {}},
        {"gamepad A activates, B is back", {},
         {pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)},
         {}, DesktopAction::None, {Nav::Activate, Nav::Back}},
        {"gamepad D-pad moves the focus", {},
         {pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
         {}, DesktopAction::None, {Nav::Up, Nav::Down, Nav::Left, Nav::Right}},
        {"a button released does nothing", {}, {pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}, {}},
        {"the stick pushed moves once, held or wobbling past the threshold nothing more", {},
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), axis(SDL_CONTROLLER_AXIS_LEFTX, 20000),
          axis(SDL_CONTROLLER_AXIS_LEFTX, 32000)},
         {}, DesktopAction::None, {Nav::Right}},
        {"back to the middle, the next push moves again; y points down", {},
         {axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), axis(SDL_CONTROLLER_AXIS_LEFTX, 1000),
          axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), axis(SDL_CONTROLLER_AXIS_LEFTY, 30000),
          axis(SDL_CONTROLLER_AXIS_LEFTY, 0), axis(SDL_CONTROLLER_AXIS_LEFTY, -30000)},
         {}, DesktopAction::None, {Nav::Left, Nav::Left, Nav::Down, Nav::Up}},
        {"a small stick tilt and the right stick do nothing", {},
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 12000), axis(SDL_CONTROLLER_AXIS_RIGHTX, 32000)}, {}},
        {"focus lost cancels every touch",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100), finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)},
         {window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {{0, TouchPhase::Cancelled, 100, 600}, {simit::kFingerBase + 4, TouchPhase::Cancelled, 200, 400}},
         DesktopAction::FocusLost},
        {"minimised cancels and pauses", {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100)},
         {window(SDL_WINDOWEVENT_MINIMIZED)}, {{0, TouchPhase::Cancelled, 100, 600}}, DesktopAction::Minimised},
        {"focus gained", {}, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}, DesktopAction::FocusGained},
        {"quit", {}, {[] { SDL_Event e{}; e.type = SDL_QUIT; return e; }()}, {}, DesktopAction::Quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so that a finger still down or a stick still pushed does not carry
        // over into the next one.
        simit::Input input;
        simit::StickState stick;
        // The returned actions are dropped here. The stick state is shared with the second loop,
        // so a push is remembered from event to event.
        for (const auto& e : c.before) simit::mapEvent(e, kSurface, input, &stick);
        // Ends the first frame. Without it both groups would fall into one frame, and a press
        // followed by a move would not read as Moved.
        input.gather();
        // Stays None when a case has no checked events, as with the button held without motion.
        DesktopAction last = DesktopAction::None;
        for (const auto& e : c.events) last = simit::mapEvent(e, kSurface, input, &stick);
        // The touches and commands below are those of the frame gathered last, so this must follow
        // the mapping.
        input.gather();
        EXPECT_EQ(last, c.lastAction);
        // Order and number both count: four arrow presses and one repeat must give five commands,
        // with Right twice at the end.
        EXPECT_EQ(input.navCommands(), c.nav);
        // As the expected fingers in a case differ from one another, an equal count and every
        // finger found leave no room for an extra touch. Cancelled and ended touches still count
        // in this frame.
        ASSERT_EQ(input.touchCount(), static_cast<int>(c.touches.size()));
        for (std::size_t i = 0; i < c.touches.size(); ++i) {
            bool found = false;
            for (const auto& t : input.touches()) {
                if (t.fingerId != c.touches[i].finger) continue;
                found = true;
                EXPECT_EQ(t.phase, c.touches[i].phase) << "finger " << t.fingerId;
                EXPECT_FLOAT_EQ(t.position.x, c.touches[i].x);
                EXPECT_FLOAT_EQ(t.position.y, c.touches[i].y);
            }
            // Without this, a finger missing from the frame would skip the comparisons above and
            // pass unnoticed.
            EXPECT_TRUE(found) << "finger " << c.touches[i].finger;
        }
    }
}

}  // namespace

/*
 * Turns one SDL event at a time into calls on Input or a DesktopAction for the caller's loop.
 * mapEvent picks the case; the small helpers above it convert positions, finger ids, keys, pad
 * buttons and stick values. No state is held here: the stick's last direction lives in the
 * StickState the caller passes, so the same one must come back with each event. Events that need
 * nothing more from the loop end as DesktopAction::None, whether or not Input was called.
 */
#include "platform/desktop/sdl_input.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace simit {

namespace {

// Scales window points to pixels and flips y. In a 450 × 800 window with 900 × 1600 pixels, the
// mouse at (100, 200) becomes (200, 1200). A width or height of 0 divides by 1 instead.
Vector2 mousePixel(int x, int y, const InputSurface& s) {
    const float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(s.width > 0 ? s.width : 1);
    const float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(s.height > 0 ? s.height : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(s.pixelHeight) - static_cast<float>(y) * sy};
}

// Finger positions arrive as shares of the window, so only the pixel size matters: (0.5, 0.25) on
// 900 × 1600 pixels gives (450, 1200).
Vector2 fingerPixel(float nx, float ny, const InputSurface& s) {
    return {nx * static_cast<float>(s.pixelWidth), (1.0f - ny) * static_cast<float>(s.pixelHeight)};
}

// The cast to unsigned comes before the remainder, so a negative id cannot give a negative result;
// ids run from 2000 to 1001999.
int fingerId(SDL_FingerID id) {
    // SDL's ids are 64-bit and arbitrary; keep them apart from the mouse and key fingers.
    return kFingerBase + static_cast<int>(static_cast<std::uint64_t>(id) % 1000000u);
}

bool isActivateKey(SDL_Keycode k) { return k == SDLK_SPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER; }

// Writes out only when it returns true; callers pass an unset variable and may read it only then.
bool arrow(SDL_Keycode k, NavCommand& out) {
    switch (k) {
    case SDLK_UP: out = NavCommand::Up; return true;
    case SDLK_DOWN: out = NavCommand::Down; return true;
    case SDLK_LEFT: out = NavCommand::Left; return true;
    case SDLK_RIGHT: out = NavCommand::Right; return true;
    default: return false;
    }
}

bool padNav(Uint8 button, NavCommand& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = NavCommand::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = NavCommand::Down; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = NavCommand::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = NavCommand::Right; return true;
    case SDL_CONTROLLER_BUTTON_A: out = NavCommand::Activate; return true;
    case SDL_CONTROLLER_BUTTON_B: out = NavCommand::Back; return true;
    default: return false;
    }
}

// Past the threshold the stick points; under the release level it is back in the middle.
constexpr int kStickPush = 16000;
constexpr int kStickRelease = 8000;

// Each axis remembers its own direction. A value of 17000 sends one command, 12000 still counts as
// held and sends nothing, 7000 rearms the axis. The gap between the two limits keeps a stick
// trembling near one of them from sending a burst.
void stickMotion(const SDL_ControllerAxisEvent& a, StickState& stick, Input& input) {
    const bool horizontal = a.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& last = horizontal ? stick.x : stick.y;
    // Widened to int so that the lowest 16-bit value, -32768, has a valid absolute value.
    const int v = a.value;
    if (last != 0 && std::abs(v) < kStickRelease) last = 0;
    if (last != 0 || std::abs(v) < kStickPush) return;
    last = v > 0 ? 1 : -1;
    // SDL's y axis points down.
    if (horizontal) input.navigate(last > 0 ? NavCommand::Right : NavCommand::Left);
    else input.navigate(last > 0 ? NavCommand::Down : NavCommand::Up);
}

}  // namespace

DesktopAction mapEvent(const SDL_Event& e, const InputSurface& s, Input& input, StickState* stick) {
    switch (e.type) {
    case SDL_QUIT:
        return DesktopAction::Quit;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.press(0, mousePixel(e.button.x, e.button.y, s));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        input.move(0, mousePixel(e.motion.x, e.motion.y, s));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.release(0, mousePixel(e.button.x, e.button.y, s));
        break;
    case SDL_FINGERDOWN:
        input.press(fingerId(e.tfinger.fingerId), fingerPixel(e.tfinger.x, e.tfinger.y, s));
        break;
    case SDL_FINGERMOTION:
        input.move(fingerId(e.tfinger.fingerId), fingerPixel(e.tfinger.x, e.tfinger.y, s));
        break;
    case SDL_FINGERUP:
        input.release(fingerId(e.tfinger.fingerId), fingerPixel(e.tfinger.x, e.tfinger.y, s));
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11 && !e.key.repeat) return DesktopAction::ToggleFullscreen;
        // Tested before the activate keys, so Alt+Enter does not also activate the focused
        // control.
        if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
            return e.key.repeat ? DesktopAction::None : DesktopAction::ToggleFullscreen;
        }
        if (NavCommand dir; arrow(k, dir)) {
            input.navigate(dir);  // a held arrow walks on
            break;
        }
        // Stands after the arrows, which may repeat, and before Back and Activate, which must fire
        // once per key press.
        if (e.key.repeat) break;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.navigate(NavCommand::Back);
        else if (isActivateKey(k)) input.navigate(NavCommand::Activate);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (NavCommand c; padNav(e.cbutton.button, c)) input.navigate(c);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Without a StickState there is nowhere to remember the direction, so stick motion is
        // ignored.
        if (stick) stickMotion(e.caxis, *stick, input);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        return DesktopAction::ControllerAdded;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button or finger may be lifted while another window has the focus, and that
            // release might never arrive here.
            input.cancelAll();
            return DesktopAction::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return DesktopAction::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED:
            input.cancelAll();
            return DesktopAction::Minimised;
        case SDL_WINDOWEVENT_RESTORED:
            return DesktopAction::Restored;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DesktopAction::None;
}

}  // namespace simit

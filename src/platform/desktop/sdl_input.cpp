/*
 * Translates one SDL event at a time into calls on Input, or into a DesktopAction that the caller
 * has to carry out. Pointer events become press, move and release in drawable pixels with y up;
 * the left mouse button is finger 0, and touches get numbers from kFingerBase on. Keys, pad
 * buttons and the stick first become an InputMeaning, which apply() turns into a navigation
 * command or the fullscreen action. The only state kept between events lives in the caller's Input
 * and StickState.
 */
#include "platform/desktop/sdl_input.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/input_meaning.h"

namespace simit {

namespace {

// Scales window points to drawable pixels and turns y upwards: in a 450 × 800 window with 900 ×
// 1600 pixels, the point (100, 200) becomes (200, 1200). A window size of zero is taken as 1 to
// avoid dividing by zero.
Vector2 mousePixel(int x, int y, const InputSurface& s) {
    const float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(s.width > 0 ? s.width : 1);
    const float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(s.height > 0 ? s.height : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(s.pixelHeight) - static_cast<float>(y) * sy};
}

// SDL gives touches as fractions of the window with y down, so on 900 × 1600 pixels (0.5, 0.25)
// becomes (450, 1200).
Vector2 fingerPixel(float nx, float ny, const InputSurface& s) {
    return {nx * static_cast<float>(s.pixelWidth), (1.0f - ny) * static_cast<float>(s.pixelHeight)};
}

// The same SDL id gives the same number each time, so a touch's down, motion and up events match.
// The unsigned cast keeps the remainder from going negative: id 7000005 becomes kFingerBase + 5.
int fingerId(SDL_FingerID id) {
    // SDL's ids are 64-bit and arbitrary; keep them apart from the mouse and key fingers.
    return kFingerBase + static_cast<int>(static_cast<std::uint64_t>(id) % 1000000u);
}

// Modifiers play no part here; mapEvent passes them beside the key. Unlisted keys become Other, so
// they still reach meaningOf().
Key keyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::SystemBack;
    case SDLK_F11: return Key::F11;
    default: return Key::Other;
    }
}

PadButton padButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    default: return PadButton::Other;
    }
}

// Fullscreen is returned because the window belongs to the caller; a meaning without a command
// changes nothing.
DesktopAction apply(InputMeaning m, Input& input) {
    if (m == InputMeaning::Fullscreen) return DesktopAction::ToggleFullscreen;
    if (const auto command = commandOf(m)) input.navigate(*command);
    return DesktopAction::None;
}

// Handles the left stick only, each axis on its own with its own part of the stick state. The
// action apply() returns is dropped, so the stick can navigate but cannot ask the caller for
// anything.
void stickMotion(const SDL_ControllerAxisEvent& a, StickState& stick, Input& input) {
    const bool horizontal = a.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // SDL's y axis points down, as the table's does.
    const int push = stickPush(horizontal ? stick.x : stick.y, static_cast<float>(a.value) / 32767.0f);
    apply(stickMeaning(horizontal, push), input);
}

}  // namespace

DesktopAction mapEvent(const SDL_Event& e, const InputSurface& s, Input& input, StickState* stick) {
    switch (e.type) {
    case SDL_QUIT:
        return DesktopAction::Quit;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under this id; without the test, one touch
        // would press twice, as finger 0 and as its own finger.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.press(0, mousePixel(e.button.x, e.button.y, s));
        break;
    case SDL_MOUSEMOTION:
        // Motion without the left button held is hovering, not a drag, and is ignored.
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
        const Uint16 mod = e.key.keysym.mod;
        const KeyStroke stroke{.key = keyOf(e.key.keysym.sym),
                               .repeat = e.key.repeat != 0,
                               .alt = (mod & KMOD_ALT) != 0,
                               .ctrl = (mod & KMOD_CTRL) != 0,
                               .meta = (mod & KMOD_GUI) != 0};
        return apply(meaningOf(stroke), input);
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // The precise value keeps fractions of a click from smooth wheels and touchpads; when it
        // is zero, the whole-click count is used.
        float clicks = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        // A flipped wheel reports the opposite sign, so -1 becomes 1 and both settings scroll
        // alike.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) clicks = -clicks;
        // A purely sideways scroll has no vertical clicks and sends nothing.
        if (clicks != 0)
            input.scroll({mousePixel(e.wheel.mouseX, e.wheel.mouseY, s), wheelNotches(clicks, WheelUnit::Clicks)});
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        return apply(meaningOf(padButtonOf(e.cbutton.button)), input);
    case SDL_CONTROLLERAXISMOTION:
        // A caller that passes no stick state gets no stick navigation; the pad's buttons still
        // work.
        if (stick) stickMotion(e.caxis, *stick, input);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        return DesktopAction::ControllerAdded;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release of a held button or finger may not reach an unfocused window, so
            // pointers still down are cancelled now; minimising does the same.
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

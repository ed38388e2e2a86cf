#include "platform/desktop/sdl_input.h"

#include <SDL2/SDL.h>

namespace simit {

namespace {

Vector2 mousePixel(int x, int y, const InputSurface& s) {
    const float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(s.width > 0 ? s.width : 1);
    const float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(s.height > 0 ? s.height : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(s.pixelHeight) - static_cast<float>(y) * sy};
}

Vector2 fingerPixel(float nx, float ny, const InputSurface& s) {
    return {nx * static_cast<float>(s.pixelWidth), (1.0f - ny) * static_cast<float>(s.pixelHeight)};
}

Vector2 centre(const InputSurface& s) {
    return {static_cast<float>(s.pixelWidth) / 2, static_cast<float>(s.pixelHeight) / 2};
}

int fingerId(SDL_FingerID id) {
    // SDL's ids are 64-bit and arbitrary; keep them apart from the mouse and key fingers.
    return kFingerBase + static_cast<int>(static_cast<std::uint64_t>(id) % 1000000u);
}

bool isTapKey(SDL_Keycode k) { return k == SDLK_SPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER; }

}  // namespace

DesktopAction mapEvent(const SDL_Event& e, const InputSurface& s, Input& input) {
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
        if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
            return e.key.repeat ? DesktopAction::None : DesktopAction::ToggleFullscreen;
        }
        if (e.key.repeat) break;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return DesktopAction::Back;
        if (isTapKey(k)) input.press(kKeyFinger, centre(s));
        break;
    }
    case SDL_KEYUP:
        if (isTapKey(e.key.keysym.sym) && !(e.key.keysym.mod & KMOD_ALT)) input.release(kKeyFinger, centre(s));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) input.press(kPadFinger, centre(s));
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) return DesktopAction::Back;
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) input.release(kPadFinger, centre(s));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        return DesktopAction::ControllerAdded;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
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

/*
 * Implements the paste board and haptics interfaces on SDL's clipboard and game-controller rumble;
 * both classes keep no state, ask SDL afresh on each call and quietly do nothing when the
 * subsystem they need is not up.
 */
#include "platform/desktop/desktop_feel.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace simit {

namespace {

class DesktopPasteBoard : public PasteBoard {
public:
    std::string pastedText(std::string_view) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
        char* text = SDL_GetClipboardText();
        if (!text) return {};
        // SDL hands over an allocated copy, which is freed once the text is copied out; at most
        // kMostBytes bytes are kept.
        std::string out(text, std::min(std::strlen(text), kMostBytes));
        SDL_free(text);
        return out;
    }
};

class DesktopHaptics : public Haptics {
public:
    void pulse(int duration_ms, float strength) override {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || duration_ms <= 0) return;
        // The clamp keeps the product within 16 bits: strength 0.5 gives 32767, and 3.0 gives
        // 65535.
        const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // Only the controllers the game opened (as it does when one is plugged in).
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (pad) SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(duration_ms));
        }
    }
};

}  // namespace

std::unique_ptr<PasteBoard> makeDesktopPasteBoard() { return std::make_unique<DesktopPasteBoard>(); }
std::unique_ptr<Haptics> makeDesktopHaptics() { return std::make_unique<DesktopHaptics>(); }

}  // namespace simit

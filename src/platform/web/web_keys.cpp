#include "platform/web/web_keys.h"

#include <utility>

namespace simit::web {

Key keyOf(std::string_view key, std::string_view code) {
    // `key` follows the layout and the browser's age ("Up", "Esc", "Spacebar" in old ones);
    // `code` names the physical key. The browser's own back key is left to it: it arrives
    // as the back gesture (web_input.h).
    if (key == "ArrowUp" || key == "Up") return Key::Up;
    if (key == "ArrowDown" || key == "Down") return Key::Down;
    if (key == "ArrowLeft" || key == "Left") return Key::Left;
    if (key == "ArrowRight" || key == "Right") return Key::Right;
    if (key == "Enter" || code == "Enter" || code == "NumpadEnter") return Key::Enter;
    if (key == " " || key == "Spacebar" || code == "Space") return Key::Space;
    if (key == "Escape" || key == "Esc") return Key::Escape;
    if (key == "F11") return Key::F11;
    return Key::Other;
}

bool takeKeyDown(const PageKey& k, Input& input) {
    KeyStroke stroke{.key = keyOf(k.key, k.code), .repeat = k.repeat, .alt = k.alt, .ctrl = k.ctrl, .meta = k.meta};
    if (const auto command = commandOf(meaningOf(stroke))) input.navigate(*command);
    // A held key's repeats are kept from the browser as its first press was.
    stroke.repeat = false;
    return commandOf(meaningOf(stroke)).has_value();
}

PadButton padButtonOf(int i) {
    switch (i) {
    case 0: return PadButton::A;
    case 1: return PadButton::B;
    case 8: return PadButton::Back;
    case 9: return PadButton::Start;
    case 12: return PadButton::DpadUp;
    case 13: return PadButton::DpadDown;
    case 14: return PadButton::DpadLeft;
    case 15: return PadButton::DpadRight;
    default: return PadButton::Other;
    }
}

void PagePad::take(const PadSample& s, Input& input) {
    if (!s.standard) return;
    const std::uint32_t went = s.pressed & ~down_;
    down_ = s.pressed;
    for (int i = 0; i < 32; ++i)
        if (went & (1u << i))
            if (const auto command = commandOf(meaningOf(padButtonOf(i)))) input.navigate(*command);
    for (const auto& [horizontal, value] : {std::pair{true, s.stickX}, std::pair{false, s.stickY}})
        if (const auto command = commandOf(stickMeaning(horizontal, stickPush(horizontal ? x_ : y_, value))))
            input.navigate(*command);
}

}  // namespace simit::web

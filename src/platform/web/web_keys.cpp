#include "platform/web/web_keys.h"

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

}  // namespace simit::web

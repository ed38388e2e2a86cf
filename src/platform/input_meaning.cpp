/*
 * Turns raw keys, pad buttons, stick values and wheel amounts into the engine's shared terms. Keys
 * and buttons go through meaningOf(), a stick through stickPush() and then stickMeaning(); both
 * routes give an InputMeaning that commandOf() narrows to a navigation command. The only state
 * kept between calls is the caller's StickAxis, so each axis needs its own.
 */
#include "platform/input_meaning.h"

namespace simit {

InputMeaning meaningOf(const KeyStroke& s) {
    if (s.key == Key::F11 && !s.ctrl && !s.alt && !s.meta) return s.repeat ? InputMeaning::None : InputMeaning::Fullscreen;
    if (s.key == Key::Enter && s.alt && !s.ctrl && !s.meta)
        return s.repeat ? InputMeaning::None : InputMeaning::Fullscreen;
    // Must come after the fullscreen tests, or Alt+Enter would end here as None.
    if (s.ctrl || s.alt || s.meta) return InputMeaning::None;
    switch (s.key) {
    // A held arrow walks on.
    case Key::Up: return InputMeaning::Up;
    case Key::Down: return InputMeaning::Down;
    case Key::Left: return InputMeaning::Left;
    case Key::Right: return InputMeaning::Right;
    default: break;
    }
    // The arrows have already returned, so this drops repeats of the remaining keys only: a held
    // Space activates once.
    if (s.repeat) return InputMeaning::None;
    switch (s.key) {
    case Key::Enter:
    case Key::Space: return InputMeaning::Activate;
    case Key::Escape:
    case Key::SystemBack: return InputMeaning::Back;
    default: return InputMeaning::None;
    }
}

InputMeaning meaningOf(PadButton b) {
    switch (b) {
    case PadButton::DpadUp: return InputMeaning::Up;
    case PadButton::DpadDown: return InputMeaning::Down;
    case PadButton::DpadLeft: return InputMeaning::Left;
    case PadButton::DpadRight: return InputMeaning::Right;
    case PadButton::A:
    case PadButton::Start: return InputMeaning::Activate;
    case PadButton::B:
    case PadButton::Back: return InputMeaning::Back;
    case PadButton::Other: break;
    }
    return InputMeaning::None;
}

std::optional<NavCommand> commandOf(InputMeaning m) {
    switch (m) {
    case InputMeaning::Up: return NavCommand::Up;
    case InputMeaning::Down: return NavCommand::Down;
    case InputMeaning::Left: return NavCommand::Left;
    case InputMeaning::Right: return NavCommand::Right;
    case InputMeaning::Activate: return NavCommand::Activate;
    case InputMeaning::Back: return NavCommand::Back;
    case InputMeaning::None:
    case InputMeaning::Fullscreen: break;
    }
    return std::nullopt;
}

int stickPush(StickAxis& axis, float value) {
    constexpr float kPush = 16000.0f / 32767.0f;
    constexpr float kRelease = 8000.0f / 32767.0f;
    const float size = value < 0 ? -value : value;
    // Re-arming comes before the push test. With the limits at about 0.49 and 0.24, readings of
    // 0.6, 0.3, 0.6 give 1, 0, 0, while 0.6, 0.2, 0.6 give 1, 0, 1.
    if (axis.last != 0 && size < kRelease) axis.last = 0;
    if (axis.last != 0 || size < kPush) return 0;
    axis.last = value > 0 ? 1 : -1;
    return axis.last;
}

InputMeaning stickMeaning(bool horizontal, int push) {
    if (push == 0) return InputMeaning::None;
    if (horizontal) return push > 0 ? InputMeaning::Right : InputMeaning::Left;
    return push > 0 ? InputMeaning::Down : InputMeaning::Up;
}

float wheelNotches(double amount, WheelUnit unit) {
    switch (unit) {
    // The sign flips because clicks count away from the player as positive and notches toward the
    // player.
    case WheelUnit::Clicks: return static_cast<float>(-amount);
    case WheelUnit::PagePixels: return static_cast<float>(amount / 100.0);
    // Fractions survive: 1.5 lines make half a notch.
    case WheelUnit::PageLines: return static_cast<float>(amount / 3.0);
    case WheelUnit::PagePages: return static_cast<float>(amount * 8.0);
    }
    return 0;
}

}  // namespace simit

// The page's keys and gamepads in input_meaning.h's terms: which Key a
// keyboard event's `key` and `code` name and what a keydown does to the
// engine's input, and what a gamepad of the standard layout did between two
// samples. Plain C++ without the browser, so the key table test runs it
// beside the desktop's mapping. Main thread (it calls Input).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/input.h"
#include "platform/input_meaning.h"

namespace simit::web {

// A keydown as the page reports it (KeyboardEvent's key, code, repeat and modifiers).
struct PageKey {
    std::string_view key;
    std::string_view code;
    bool repeat = false;
    bool alt = false;
    bool ctrl = false;
    bool meta = false;
};

Key keyOf(std::string_view key, std::string_view code);

// Hands the keydown to `input` as its meaning says. True when the page keeps
// the event from the browser (a key the game answers: arrows and Space would
// scroll the page, held ones included); false when the browser should have it
// (its shortcuts, F11, every key the game does not use).
bool takeKeyDown(const PageKey& pageKey, Input& input);

// A button of the standard gamepad layout by its index (0 A, 1 B, 8 Back, 9 Start, 12 to 15
// the D-pad up, down, left, right).
PadButton padButtonOf(int standardIndex);

// One gamepad as the page samples it once a frame.
struct PadSample {
    bool standard = false;  // the browser maps it to the standard layout; others are not read
    std::uint32_t pressed = 0;  // bit i: button i (of the first 32) is down
    float stickX = 0, stickY = 0;  // the left stick, -1 .. 1, > 0 right and down
};

// A pad between samples: a button that went down since the last one is pressed once, the
// stick pushes as on the desktop (stickPush).
class PagePad {
public:
    void take(const PadSample& sample, Input& input);

private:
    std::uint32_t down_ = 0;
    StickAxis x_, y_;
};

}  // namespace simit::web

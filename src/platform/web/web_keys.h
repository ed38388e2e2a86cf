// The page's keys in input_meaning.h's terms: which Key a keyboard event's
// `key` and `code` name, and what a keydown does to the engine's input.
// Plain C++ without the browser, so the key table test runs it beside the
// desktop's mapping. Main thread (it calls Input).
#pragma once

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

}  // namespace simit::web

/*
 * Turns the page's touch, mouse, wheel, key, back and gamepad input into calls on the engine's
 * Input. listenToPage registers the callbacks with a pointer to one InputTarget, which they cast
 * back, so its input and canvas must be set before the first event arrives. Pointer positions pass
 * through pointOf and toPixels, while takeKeyDown decides about keys. Gamepads are not heard
 * through callbacks: pollPads must be called to sample them. What a callback returns tells the
 * browser whether its default action is suppressed.
 */
#include "platform/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platform/input_meaning.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_keys.h"

extern "C" {
// The browser's back gesture took the history entry kept for it.
EMSCRIPTEN_KEEPALIVE void simit_input_back(void* target) {
    auto* t = static_cast<simit::web::InputTarget*>(target);
    if (t && t->input) t->input->navigate(simit::NavCommand::Back);
}
}

namespace {

using simit::web::InputTarget;

EM_JS(void, simit_input_keep_back_entry, (void* target), {
    // No pinch zoom (Safari's gesture events), text selection or context menu under play.
    var stop = function(e) { e.preventDefault(); };
    ['gesturestart', 'gesturechange', 'selectstart', 'contextmenu'].forEach(function(n) {
        // The browser ignores preventDefault in a passive listener, so these are registered as
        // active ones.
        document.addEventListener(n, stop, { passive: false });
    });
    try {
        // The entry keeps the page's own address, so going back from it leaves the game loaded and
        // only raises popstate.
        history.pushState({ simit: 1 }, "");
        window.addEventListener('popstate', function() {
            // The gesture has used up the entry; a new one goes in before the game is told, or the
            // next gesture could leave the page.
            history.pushState({ simit: 1 }, "");
            _simit_input_back(target);
        });
    } catch (e) {
    }
});

simit::Vector2 pointOf(const InputTarget& t, long x, long y) {
    return simit::web::toPixels(static_cast<double>(x), static_cast<double>(y), t.canvas->cssWidth(),
                                t.canvas->cssHeight(), t.canvas->pixelWidth(), t.canvas->pixelHeight());
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& t = *static_cast<InputTarget*>(data);
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        t.input->cancelAll();
        return EM_TRUE;
    }
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& p = e->touches[i];
        // The list also holds fingers that did not change; without this, a second finger landing
        // would press the first one again.
        if (!p.isChanged) continue;
        // The cast to unsigned keeps the remainder from being negative, so ids run from 2000 to
        // 1001999 and never meet the mouse's finger 0. Identifier 3 becomes 2003.
        const int finger = simit::web::kTouchBase + static_cast<int>(static_cast<unsigned long>(p.identifier) % 1000000u);
        const simit::Vector2 at = pointOf(t, p.targetX, p.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) t.input->press(finger, at);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) t.input->move(finger, at);
        else t.input->release(finger, at);
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& t = *static_cast<InputTarget*>(data);
    const simit::Vector2 at = pointOf(t, e->targetX, e->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0) return EM_FALSE;
        t.input->press(0, at);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        // Bit 0 of buttons is the held left button; a move without it is only hovering and stays
        // with the page.
        if (!(e->buttons & 1)) return EM_FALSE;
        t.input->move(0, at);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0) return EM_FALSE;
        t.input->release(0, at);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        // Mouseup is heard on the canvas only, so a button let go outside it would leave the press
        // open; it ends at the edge instead.
        if (e->buttons & 1) t.input->release(0, at);
        return EM_FALSE;
    default:
        return EM_FALSE;
    }
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* data) {
    auto& t = *static_cast<InputTarget*>(data);
    const simit::web::PageKey key{.key = e->key, .code = e->code, .repeat = e->repeat != 0, .alt = e->altKey != 0,
                                  .ctrl = e->ctrlKey != 0, .meta = e->metaKey != 0};
    return simit::web::takeKeyDown(key, *t.input) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto& t = *static_cast<InputTarget*>(data);
    if (e->mouse.ctrlKey || e->mouse.metaKey) return EM_FALSE;  // the browser's zoom
    simit::WheelUnit unit = simit::WheelUnit::PagePixels;
    if (e->deltaMode == DOM_DELTA_LINE) unit = simit::WheelUnit::PageLines;
    else if (e->deltaMode == DOM_DELTA_PAGE) unit = simit::WheelUnit::PagePages;
    const float notches = simit::wheelNotches(e->deltaY, unit);
    if (notches != 0) t.input->scroll({pointOf(t, e->mouse.targetX, e->mouse.targetY), notches});
    return EM_TRUE;
}

}  // namespace

namespace simit::web {

Vector2 toPixels(double cssX, double cssY, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    // A canvas of 400 by 300 CSS pixels with an 800 by 600 buffer scales by 2, so (100, 50)
    // becomes (200, 500). A canvas without a size scales by 1 instead of dividing by zero.
    const double sx = cssWidth > 0 ? pixelWidth / cssWidth : 1.0;
    const double sy = cssHeight > 0 ? pixelHeight / cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(pixelHeight - cssY * sy)};
}

void pollPads(InputTarget& target) {
    // The status calls below read the snapshot taken here, so it has to come first in each poll.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = std::min(emscripten_get_num_gamepads(), static_cast<int>(target.pads.size()));
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent g{};
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
        PadSample s;
        s.standard = std::strcmp(g.mapping, "standard") == 0;
        // The pressed mask has 32 bits; buttons past the 32nd are dropped.
        for (int b = 0; b < std::min(g.numButtons, 32); ++b)
            if (g.digitalButton[b]) s.pressed |= 1u << b;
        if (g.numAxes >= 2) {
            s.stickX = static_cast<float>(g.axis[0]);
            s.stickY = static_cast<float>(g.axis[1]);
        }
        // Slot i keeps its own PagePad, because take() compares this sample with the slot's
        // previous one to find new presses.
        target.pads[static_cast<std::size_t>(i)].take(s, *target.input);
    }
}

void listenToPage(InputTarget& target) {
    const char* canvas = target.canvas->selector().c_str();
    void* data = &target;
    emscripten_set_touchstart_callback(canvas, data, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, data, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, data, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, data, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, data, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, data, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas, data, EM_TRUE, onMouse);
    emscripten_set_mouseleave_callback(canvas, data, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, data, EM_TRUE, onWheel);
    // Keys are heard on the window, since a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, onKey);
    simit_input_keep_back_entry(data);
}

}  // namespace simit::web

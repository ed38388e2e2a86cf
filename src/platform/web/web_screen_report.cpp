/*
 * Describes the visible controls and texts of the running scene as JSON for the page's script.
 * Module.simitScreen calls simit_web_screen_report, which copies the text from report() into a
 * malloc block; the script reads it, frees it and parses it. Lengths travel as whole hundredths of
 * a CSS pixel, and the script divides them by 100 again.
 */
#include "platform/web/web_screen_report.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/json.h"
#include "platform/ui.h"

namespace {

// CSS pixels in hundredths (the JSON writer writes whole numbers).
std::int64_t hundredths(float css) { return static_cast<std::int64_t>(std::lround(css * 100)); }

std::string report() {
    using namespace simit;
    Engine* engine = Engine::current();
    if (!engine) return "null";
    const Screen& screen = engine->screen();
    // Guards the divisions below against a screen whose density is not set.
    const float ppp = screen.pixelsPerPoint > 0 ? screen.pixelsPerPoint : 1;
    const CanvasFit fit = UiSystem::fit(screen);
    // With 3 buffer pixels a unit and 2 a CSS pixel, a unit is 1.5 CSS pixels; it is sent as 150.
    const float css = fit.pixelsPerUnit / ppp;  // CSS pixels a unit
    const float pageHeight = static_cast<float>(screen.height) / ppp;
    json::Writer w;
    w.beginObject().key("pointsPerUnit100").integer(hundredths(css));
    w.key("safe").beginObject();
    w.key("left").integer(hundredths(screen.safeArea.left / ppp));
    w.key("top").integer(hundredths(screen.safeArea.top / ppp));
    w.key("right").integer(hundredths(screen.safeArea.right / ppp));
    w.key("bottom").integer(hundredths(screen.safeArea.bottom / ppp));
    w.endObject();
    auto box = [&](const Rect& r) {
        w.key("x").integer(hundredths(r.x * css));
        // The engine's y grows upwards and the page's downwards, so the box's top edge is measured
        // from the page height: 800 high, a top at 500 units of 1.5 gives 50.
        w.key("y").integer(hundredths(pageHeight - r.top() * css));
        w.key("w").integer(hundredths(r.width * css));
        w.key("h").integer(hundredths(r.height * css));
    };
    w.key("controls").beginArray();
    UiSystem::forEachVisible(engine->scene(), [&](GameObject& o, const RectTransform& rt, float) {
        const UiNode* n = engine->scene().ui().find(o);
        const Button* b = n ? n->button : nullptr;
        if (!b || !b->interactable || !b->reachByTouch) return;
        w.beginObject().key("name").string(o.name());
        box(rt.rect());
        w.endObject();
    });
    w.endArray();
    w.key("texts").beginArray();
    UiSystem::forEachVisible(engine->scene(), [&](GameObject& o, const RectTransform& rt, float alpha) {
        const UiNode* n = engine->scene().ui().find(o);
        const Text* t = n ? n->text : nullptr;
        // The text's own alpha times the one handed down by the walk decides; a fully faded text
        // is not reported.
        if (!t || !t->enabled || t->text.empty() || t->color.a * alpha <= 0) return;
        w.beginObject().key("name").string(o.name()).key("text").string(t->text);
        w.key("size").integer(hundredths(t->fontSize * rt.scale() * css));
        box(rt.rect());
        w.endObject();
    });
    w.endArray();
    w.endObject();
    return w.complete() ? w.text() : "null";
}

EM_JS(void, simit_offer_screen_report, (), {
    Module.simitScreen = function() {
        var at = _simit_web_screen_report();
        var text = UTF8ToString(at);
        // UTF8ToString has made a copy, so the block can go before parsing.
        _free(at);
        var r = JSON.parse(text);
        // The report is the word null while no engine runs, and the caller gets that null.
        if (!r) return r;
        var css = function(v) { return v / 100; };
        var boxOf = function(o) { o.x = css(o.x); o.y = css(o.y); o.w = css(o.w); o.h = css(o.h); return o; };
        r.pointsPerUnit = css(r.pointsPerUnit100);
        delete r.pointsPerUnit100;
        for (var k in r.safe) r.safe[k] = css(r.safe[k]);
        r.controls.forEach(boxOf);
        r.texts.forEach(function(t) { boxOf(t); t.size = css(t.size); });
        return r;
    };
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* simit_web_screen_report() {
    const std::string text = report();
    // One byte more for the closing zero that UTF8ToString reads up to; the caller owns the block.
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

namespace simit::web {

void offerScreenReport() { simit_offer_screen_report(); }

}  // namespace simit::web

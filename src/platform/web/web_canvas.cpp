#include "platform/web/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/web/web_page.h"

namespace simit::web {

namespace {

// The renderer behind the context as the browser's debug extension names it
// (the plain GL_RENDERER string is masked); empty where the browser hides it.
EM_JS(char*, simit_unmasked_renderer, (), {
    var gl = GL.currentContext ? GL.currentContext.GLctx : null;
    var ext = gl ? gl.getExtension("WEBGL_debug_renderer_info") : null;
    var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) || "") : "";
    var size = lengthBytesUTF8(name) + 1;
    var buffer = _malloc(size);
    stringToUTF8(name, buffer, size);
    return buffer;
});

// The page's safe area (env(safe-area-inset-*): a notch, rounded corners, the home
// indicator), in CSS pixels, read off a probe whose padding is those insets; the probe is
// made at the first call. Zero where the browser has no such insets.
EM_JS(void, simit_safe_area_insets, (float* out), {
    var probe = document.getElementById("simit-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "simit-safe-area";
        probe.setAttribute("aria-hidden", "true");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
                              "pointer-events:none;box-sizing:content-box;" +
                              "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
                              "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var px = function(v) { var n = parseFloat(v); return isFinite(n) && n > 0 ? n : 0; };
    HEAPF32[(out >> 2) + 0] = px(style.paddingLeft);
    HEAPF32[(out >> 2) + 1] = px(style.paddingBottom);
    HEAPF32[(out >> 2) + 2] = px(style.paddingRight);
    HEAPF32[(out >> 2) + 3] = px(style.paddingTop);
});

// An empty name, from a browser that hides it, matches nothing and so counts as hardware.
bool namesSoftwareRasteriser(const std::string& renderer) {
    for (const char* known : {"SwiftShader", "llvmpipe", "softpipe"})
        if (renderer.find(known) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<Canvas> Canvas::open(const std::string& selector) {
    auto self = std::make_unique<Canvas>();
    self->selector_ = selector;
    self->fitToPage();
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    // On a dense screen the edges are already fine; antialiasing would cost every pixel.
    // The page's WebGL check (web/page.js) makes the context first, with these
    // same attributes, and this request gets that context back.
    a.antialias = self->ratio_ < 2 ? EM_TRUE : EM_FALSE;
    a.premultipliedAlpha = EM_TRUE;
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    a.majorVersion = 2;
    a.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector.c_str(), &a);
    if (ctx <= 0) {
        log::error("web: no WebGL 2 context on {} ({}); the game cannot be drawn", selector, static_cast<int>(ctx));
        webglMissing();
        // context_ is still 0 here, so the destructor has no context to destroy.
        return nullptr;
    }
    self->context_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    EmscriptenWebGLContextAttributes made;
    // A canvas has one context, and a second request returns it with the attributes it was first
    // made with. The comparison shows when those differ from the ones asked for above.
    if (emscripten_webgl_get_context_attributes(ctx, &made) == EMSCRIPTEN_RESULT_SUCCESS &&
        (made.antialias != a.antialias || made.alpha != a.alpha || made.depth != a.depth))
        log::warning("web: the canvas's context was made with other attributes than the game asks for "
                     "(antialias {}, alpha {}, depth {}); the page's check and the game disagree",
                     made.antialias != 0, made.alpha != 0, made.depth != 0);
    char* unmasked = simit_unmasked_renderer();
    const std::string renderer = unmasked ? unmasked : "";
    // The script allocated the name with _malloc, so it is freed here once it has been copied.
    std::free(unmasked);
    self->software_ = namesSoftwareRasteriser(renderer);
    log::info("web: {} on {}{}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              renderer.empty() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : renderer.c_str(),
              self->software_ ? " (a software rasteriser: lighter meshes)" : "");
    return self;
}

Canvas::~Canvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool Canvas::fitToPage() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    const float device = static_cast<float>(emscripten_get_device_pixel_ratio());
    deviceRatio_ = device > 0 ? device : 1;
    const float ratio = std::max(std::min(1.0f, deviceRatio_), deviceRatio_ * std::clamp(drawScale_, 0.0f, 1.0f));
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    cssWidth_ = w > 0 ? w : 1;
    cssHeight_ = h > 0 ? h : 1;
    ratio_ = ratio;
    // The insets follow a turn of the phone like the size does.
    float css[4] = {0, 0, 0, 0};
    simit_safe_area_insets(css);
    insets_ = {css[0] * ratio, css[1] * ratio, css[2] * ratio, css[3] * ratio};
    if (pw == pixelWidth_ && ph == pixelHeight_) return false;
    pixelWidth_ = pw;
    pixelHeight_ = ph;
    emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
    return true;
}

// Asks the browser for the present state, which is how the frame loop notices that a lost context
// has come back.
bool Canvas::contextLost() const {
    return context_ > 0 && emscripten_is_webgl_context_lost(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

}  // namespace simit::web

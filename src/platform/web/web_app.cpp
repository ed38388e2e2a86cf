#include "platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/draw_scale.h"
#include "platform/files.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/png_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_data_folder.h"
#include "platform/web/web_input.h"
#include "platform/web/web_page.h"

namespace simit {

namespace {

struct WebApp {
    WebOptions options;
    std::function<void(Engine&, const WebStart&)> assemble;
    std::unique_ptr<web::Canvas> canvas;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<WebHooks> hooks = std::make_shared<WebHooks>();
    web::InputTarget input;
    WebStart start;
    int waitingFor = 2;  // the data folder and the settings file
    bool hidden = false;
    bool contextLost = false;
    double last_ms = -1;
    long frames = 0;
    // Where the screen has more pixels than CSS pixels: while frames miss, fewer of them are drawn.
    std::unique_ptr<DrawScale> drawScale;
};

// The page keeps the program for its whole life: the app is never destroyed.
WebApp* g_app = nullptr;

void makeRenderer(WebApp& app) {
    app.renderer = std::make_unique<GlRenderer>(RendererOptions{
        .assetsFolder = paths::assets(), .samples = 0, .softwareRasteriser = app.canvas->softwareRenderer()});
    app.engine->setRenderer(app.renderer.get());
}

void setHidden(WebApp& app, bool hidden) {
    if (hidden == app.hidden) return;
    app.hidden = hidden;
    if (hidden) {
        if (app.engine) app.engine->input().cancelAll();
        if (app.hooks->onPause) app.hooks->onPause();
        web::DataFolder::instance().flush();
    } else {
        app.last_ms = -1;  // the time away is not game time
        if (app.hooks->onResume) app.hooks->onResume();
    }
    log::info(hidden ? "web: paused (page hidden)" : "web: resumed");
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    setHidden(*static_cast<WebApp*>(data), e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* data) {
    auto& app = *static_cast<WebApp*>(data);
    app.contextLost = true;
    log::warning("web: the WebGL context was lost; drawing waits for it to come back");
    return EM_TRUE;  // the browser may restore it
}

EM_BOOL onAnimationFrame(double ms, void* data) {
    WebApp& app = *static_cast<WebApp*>(data);
    Engine& engine = *app.engine;
    if (app.contextLost) {
        if (app.canvas->contextLost()) {
            if (app.renderer) {
                engine.setRenderer(nullptr);
                app.renderer.reset();  // its objects died with the context
            }
        } else {
            app.contextLost = false;
            log::info("web: the WebGL context is back; the renderer is made anew");
            makeRenderer(app);
        }
    }
    if (app.drawScale && !app.hidden && app.last_ms >= 0) {
        const DrawScale::Change change = app.drawScale->frame((ms - app.last_ms) / 1000.0);
        if (change != DrawScale::Change::None) {
            const float before = app.canvas->pixelRatio();
            app.canvas->setDrawScale(app.drawScale->scale());
            app.canvas->fitToPage();
            if (change == DrawScale::Change::Down)
                log::info("web: frames miss the display's rate ({:.0f} % of a second's frames more than {:.1f} ms "
                          "apart); drawing {:.2f} pixels a CSS pixel instead of {:.2f}",
                          app.drawScale->lateShare() * 100, app.drawScale->refresh_s() * DrawScale::kLate * 1000,
                          app.canvas->pixelRatio(), before);
            else
                log::info("web: frames on the display's rate for {:.1f} s; drawing {:.2f} pixels a CSS pixel instead "
                          "of {:.2f}",
                          app.drawScale->onTimeBeforeLastRise_s(), app.canvas->pixelRatio(), before);
        }
    }
    // A new size on the page (a turn of the phone, a zoom): its frames say nothing about the drawn size.
    if (app.canvas->fitToPage() && app.drawScale) app.drawScale->restart();
    engine.screen().width = app.canvas->pixelWidth();
    engine.screen().height = app.canvas->pixelHeight();
    engine.screen().dpi = app.canvas->dpi();

    const float real = app.last_ms < 0 ? 0.0f : static_cast<float>((ms - app.last_ms) / 1000.0);
    app.last_ms = ms;
    const float fixed = app.hooks->fixedFrameTime;
    if (fixed > 0 && !app.hidden) {
        // Frames of exactly `fixed` seconds, as many as the real time asks (up to 0.1 s of them),
        // only the last one drawn: the game keeps real pace however slowly the page draws.
        const int steps = std::clamp(static_cast<int>(std::lround(real / fixed)), 1, static_cast<int>(0.1f / fixed));
        engine.setRenderer(nullptr);
        for (int i = 1; i < steps; ++i) engine.frame(fixed);
        engine.setRenderer(app.renderer.get());
        engine.frame(fixed);
    } else {
        engine.frame(app.hidden ? 0.0f : std::clamp(real, 0.0f, 0.1f));
    }
    if (++app.frames == 1) web::firstFrame();
    return EM_TRUE;
}

void startGame(WebApp& app) {
    const std::uint64_t seed =
        app.options.seed ? app.options.seed
                         : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    app.engine = std::make_unique<Engine>(seed);
    paths::set(app.options.folders);
    makeRenderer(app);
    app.canvas->fitToPage();
    app.engine->screen() = {app.canvas->pixelWidth(), app.canvas->pixelHeight(), app.canvas->dpi()};
    app.engine->screen().softwareRenderer = app.canvas->softwareRenderer();
    if (app.canvas->lowestDrawScale() < 1)
        app.drawScale = std::make_unique<DrawScale>(app.canvas->lowestDrawScale());
    app.engine->resources().setTextureLoader(loadTextureFile);
    app.engine->provide<WebHooks>(app.hooks);

    const std::string folder = app.options.folders.data;
    files::setChangeListener([folder](const std::string& path) {
        if (path.rfind(folder + "/", 0) == 0) web::DataFolder::instance().flush();
    });
    app.input.input = &app.engine->input();
    app.input.canvas = app.canvas.get();
    app.input.back = [&app] {
        if (app.hooks->onBack) app.hooks->onBack();
    };
    web::listenToPage(app.input);
    emscripten_set_visibilitychange_callback(&app, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(app.canvas->selector().c_str(), &app, EM_FALSE, onContextLost);

    if (app.assemble) app.assemble(*app.engine, app.start);
    emscripten_request_animation_frame_loop(onAnimationFrame, &app);
}

void oneReady(WebApp& app) {
    if (--app.waitingFor == 0) startGame(app);
}

void onSettings(emscripten_fetch_t* f) {
    WebApp& app = *g_app;
    if (f->status >= 200 && f->status <= 299) {
        app.start.settingsServed = true;
        app.start.settingsText.assign(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
    } else {
        log::info("web: no settings file served at {} ({}); the defaults apply", app.options.settingsUrl, f->status);
    }
    emscripten_fetch_close(f);
    oneReady(app);
}

}  // namespace

}  // namespace simit

extern "C" {
// pagehide: the page may be gone before it is shown again.
EMSCRIPTEN_KEEPALIVE void simit_web_page_hidden() {
    if (simit::g_app) simit::setHidden(*simit::g_app, true);
}
}

namespace simit {

namespace {
EM_JS(void, simit_web_listen_pagehide, (), {
    window.addEventListener('pagehide', function() { _simit_web_page_hidden(); });
});
}  // namespace

void runWeb(const WebOptions& options, std::function<void(Engine&, const WebStart&)> assembleGame) {
    auto* app = new WebApp();  // lives as long as the page
    g_app = app;
    app->options = options;
    app->assemble = std::move(assembleGame);
    app->start.addressQuery = web::addressQuery();
    app->canvas = web::Canvas::open(options.canvas);
    if (!app->canvas) return;  // the page says why
    simit_web_listen_pagehide();

    web::DataFolder::instance().open(options.folders.data, [app] { oneReady(*app); });

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onSettings;
    attr.onerror = onSettings;
    attr.timeoutMSecs = 10000;
    if (!emscripten_fetch(&attr, options.settingsUrl.c_str())) {
        log::warning("web: the settings file {} could not be asked for; the defaults apply", options.settingsUrl);
        oneReady(*app);
    }
}

}  // namespace simit

#include "platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/draw_scale.h"
#include "platform/files.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_data_folder.h"
#include "platform/web/web_input.h"
#include "platform/web/web_packages.h"
#include "platform/web/web_page.h"
#include "platform/web/web_screen_report.h"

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
    int waitingFor = 3;  // the data folder, the settings file and the first asset package
    bool hidden = false;
    bool stopped = false;  // another tab plays now: no more frames
    bool contextLost = false;
    double last_ms = -1;
    long frames = 0;
    // Where the screen has more pixels than CSS pixels: while frames miss, fewer of them are drawn.
    std::unique_ptr<DrawScale> drawScale;
};

// The page keeps the program for its whole life: the app is never destroyed.
WebApp* g_app = nullptr;

// Placeholders filled a frame: decoding a picture or a sound takes a phone some milliseconds.
constexpr std::size_t kHandedOverAFrame = 2;

void makeRenderer(WebApp& app) {
    app.renderer = std::make_unique<GlRenderer>(RendererOptions{.assetsFolder = app.options.folders.assets,
                                                                .samples = 0,
                                                                .softwareRasteriser = app.canvas->softwareRenderer()});
    app.engine->setRenderer(app.renderer.get());
}

void setHidden(WebApp& app, bool hidden) {
    if (hidden == app.hidden || app.stopped) return;
    app.hidden = hidden;
    if (app.engine) app.engine->setAway(hidden);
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

// Only sets the flag; the next animation frame drops the renderer. Returning EM_TRUE cancels the
// event's default action, without which a browser does not restore the context.
EM_BOOL onContextLost(int, const void*, void* data) {
    auto& app = *static_cast<WebApp*>(data);
    app.contextLost = true;
    log::warning("web: the WebGL context was lost; drawing waits for it to come back");
    return EM_TRUE;  // the browser may restore it
}

EM_BOOL onAnimationFrame(double ms, void* data) {
    WebApp& app = *static_cast<WebApp*>(data);
    if (app.stopped) return EM_FALSE;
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
    if (!app.hidden) web::pollPads(app.input);
    engine.screen().width = app.canvas->pixelWidth();
    engine.screen().height = app.canvas->pixelHeight();
    engine.screen().dpi = app.canvas->dpi();
    engine.screen().pixelsPerPoint = app.canvas->pixelRatio();
    engine.screen().safeArea = app.canvas->safeArea();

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
        engine.advance(app.hidden ? 0.0f : std::clamp(real, 0.0f, 0.1f));
    }
    if (++app.frames == 1) web::firstFrame();
    return EM_TRUE;
}

void startGame(WebApp& app) {
    const std::uint64_t seed =
        app.options.seed ? app.options.seed
                         : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    app.engine = std::make_unique<Engine>(seed);
    makeRenderer(app);
    app.canvas->fitToPage();
    app.engine->screen() = {.width = app.canvas->pixelWidth(),
                            .height = app.canvas->pixelHeight(),
                            .dpi = app.canvas->dpi(),
                            .safeArea = app.canvas->safeArea(),
                            .pixelsPerPoint = app.canvas->pixelRatio()};
    app.engine->screen().softwareRenderer = app.canvas->softwareRenderer();
    if (app.canvas->lowestDrawScale() < 1) app.drawScale = std::make_unique<DrawScale>(app.canvas->lowestDrawScale());
    // The later package streams behind the menu: what is asked for before it lands is handed
    // over as a placeholder, and filled a few a frame once it has.
    app.engine->resources().setAwaited(web::awaited);
    app.engine->resources().setArrivalProgress(web::laterPackageProgress);
    app.engine->addPump([engine = app.engine.get()] { engine->resources().handOverArrived(kHandedOverAFrame); });
    app.engine->provide<WebHooks>(app.hooks);

    const std::string folder = app.options.folders.data;
    files::setChangeListener([folder](const std::string& path) {
        if (path.rfind(folder + "/", 0) == 0) web::DataFolder::instance().flush();
    });
    app.input.input = &app.engine->input();
    app.input.canvas = app.canvas.get();
    web::listenToPage(app.input);
    emscripten_set_visibilitychange_callback(&app, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(app.canvas->selector().c_str(), &app, EM_FALSE, onContextLost);

    if (app.assemble) app.assemble(*app.engine, app.start);
    web::offerScreenReport();
    emscripten_request_animation_frame_loop(onAnimationFrame, &app);
}

// Each of the two jobs must call this exactly once, on failure too, or the game would never start.
void oneReady(WebApp& app) {
    if (--app.waitingFor == 0) startGame(app);
}

// The settings file, as the page asked for it at its start (Module.simitSettings), else
// fetched now. A file that has not come this long after the game asks is skipped: a link
// that connects and never answers must not hold the start (the offline copy, where there
// is one, answers for the network sooner).
constexpr int kSettingsWait_ms = 1000;

EM_JS(void, simit_web_ask_settings, (const char* url, int wait_ms), {
    var done = false;
    function finish(status, text) {
        if (done) return;
        done = true;
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _simit_web_settings_arrived(status, buffer, lengthBytesUTF8(text));
        _free(buffer);
    }
    var asked = Module.simitSettings || fetch(UTF8ToString(url), { credentials: 'same-origin' }).then(function(r) {
        return r.text().then(function(t) { return { status: r.status, text: r.ok ? t : '' }; });
    });
    setTimeout(function() { finish(0, ''); }, wait_ms);
    Promise.resolve(asked).then(function(r) { finish(r.status, r.text); }, function() { finish(-1, ''); });
});

}  // namespace

}  // namespace simit

extern "C" {
// The settings file's reply: an HTTP status (0: none within the wait, -1: no reply) and its text.
EMSCRIPTEN_KEEPALIVE void simit_web_settings_arrived(int status, const char* text, int length) {
    using namespace simit;
    WebApp& app = *g_app;
    if (status >= 200 && status <= 299) {
        app.start.settingsServed = true;
        app.start.settingsText.assign(text ? text : "", static_cast<std::size_t>(length));
    } else if (status == 0) {
        log::warning("web: the settings file {} did not come within {} ms; the defaults apply", app.options.settingsUrl,
                     kSettingsWait_ms);
    } else {
        log::info("web: no settings file served at {} ({}); the defaults apply", app.options.settingsUrl, status);
    }
    oneReady(app);
}

// pagehide: the page may be gone before it is shown again.
EMSCRIPTEN_KEEPALIVE void simit_web_page_hidden() {
    // Reached from the pagehide listener below. The C linkage keeps the name plain, and script
    // sees it with a leading underscore.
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
    app->start.folders = options.folders;
    app->canvas = web::Canvas::open(options.canvas);
    if (!app->canvas) return;  // the page says why
    simit_web_listen_pagehide();

    // Another tab takes the game over: this one stops where it stands, as when hidden, for good.
    web::DataFolder::instance().onStop([app] {
        setHidden(*app, true);
        app->stopped = true;
    });
    web::DataFolder::instance().open(options.folders.data, [app] { oneReady(*app); });
    web::whenFirstPackageIsIn([app] { oneReady(*app); });
    simit_web_ask_settings(options.settingsUrl.c_str(), kSettingsWait_ms);
}

}  // namespace simit

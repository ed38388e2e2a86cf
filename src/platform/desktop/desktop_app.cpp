#include "platform/desktop/desktop_app.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <thread>

#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/frame_times.h"
#include "platform/draw_scale.h"
#include "platform/gl/frames_in_flight.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/png_file.h"
#include "platform/desktop/process_clock.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/sdl_window.h"
#include "platform/job_pool.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/asset_prefetch.h"

namespace simit {

// The outputs are written only on success, so a caller's defaults survive a bad text. For
// "450x800" the separator is at index 3: the first number must end exactly there and the second
// exactly at the end of the text. So "450x800px", "4x5x6" and "x800" all fail.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size())
        return false;
    // from_chars accepts a minus sign, so negative sizes get as far as this check.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// A stall of 0.25 s gives a step of 0.1 s; the remainder is dropped, not carried into later
// frames.
float PauseState::frameTime(float real_s) const {
    if (paused_) return 0;
    return std::clamp(real_s, 0.0f, 0.1f);
}

// Derives the pause from both flags and acts only when the result changes. A window that loses
// focus and is then minimised calls onPause once; restoring it without focus keeps the pause, and
// onResume waits for the focus. The hooks pointer and either hook may be empty.
bool PauseState::update(DesktopHooks* hooks) {
    const bool paused = !focused_ || minimised_;
    if (paused == paused_) return false;
    paused_ = paused;
    if (hooks) {
        auto& hook = paused ? hooks->onPause : hooks->onResume;
        if (hook) hook();
    }
    log::info(paused ? "desktop: paused" : "desktop: resumed");
    return true;
}

namespace {

void updateScreen(Engine& engine, const SdlWindow& window) {
    engine.screen().width = window.pixelWidth();
    engine.screen().height = window.pixelHeight();
    // A high-density display draws more pixels than the window has points.
    const int points = window.width();
    engine.screen().pixelsPerPoint =
        points > 0 ? static_cast<float>(window.pixelWidth()) / static_cast<float>(points) : 1.0f;
}

// The smallest share of the window's pixels each way the scene is drawn at while frames miss.
constexpr float kLowestSceneScale = 0.5f;

void logSceneScale(DrawScale::Change change, const DrawScale& rule) {
    if (change == DrawScale::Change::Down)
        log::info("desktop: frames miss the display's rate ({:.0f} % of a second's frames more than {:.1f} ms apart); "
                  "the scene drawn at {:.2f} of the window's size",
                  rule.lateShare() * 100, rule.refresh_s() * DrawScale::kLate * 1000, rule.scale());
    else if (change == DrawScale::Change::Up)
        log::info("desktop: frames on the display's rate for {:.1f} s; the scene drawn at {:.2f} of the window's size",
                  rule.onTimeBeforeLastRise_s(), rule.scale());
    else if (change == DrawScale::Change::Back)
        log::info("desktop: drawing the scene smaller did not make frames faster; drawn at {:.2f} of the window's size "
                  "again", rule.scale());
}

using Clock = std::chrono::steady_clock;

// Where start-up time goes, for --report-start: the moments each step ended.
struct StartMoments {
    Clock::time_point entered, windowOpen, rendererMade, assembled;
};

void shareOneHeap() {
#ifdef __GLIBC__
    // One heap for every thread: what the start-up workers decode and free
    // (pictures, fonts, music) is then reused by the driver and the game
    // instead of staying in a heap of the worker's own.
    mallopt(M_ARENA_MAX, 1);
#endif
}

// The fonts are rasterised, and the pictures and music decoded, while SDL and the driver start up.
struct StartWorkers {
    std::shared_future<BakedFonts> fonts;
    std::unique_ptr<JobPool> decoders;
    AssetPrefetch decoded;

    explicit StartWorkers(const std::string& assets)
        : fonts(std::async(std::launch::async, bakeFonts, assets).share()),
          decoders(std::make_unique<JobPool>(JobPoolSettings{.workers = 2, .handoffsPerPump = 0})),
          decoded(*decoders, assets, {"Textures", "Sprites", "Sounds"}) {}
};

std::unique_ptr<SdlWindow> openWindow(const DesktopOptions& options, bool capture) {
    return SdlWindow::open({.title = options.title,
                            .width = options.width,
                            .height = options.height,
                            .fullscreen = options.fullscreen,
                            .rememberPlacement = options.rememberWindow && !capture,
                            .configFolder = options.folders.config,
                            .vsync = options.vsync && !capture,
                            // The game's own icon, the bagel of the shop's first tile (also the desktop entry's).
                            .iconPath = options.folders.assets + "/Sprites/gamegoods/item_simitA.png"});
}

RendererOptions rendererOptions(const DesktopOptions& options, const SdlWindow& window,
                                std::shared_future<BakedFonts> fonts) {
    // A software rasteriser pays for every sample in CPU time: it draws straight to the window.
    return {.assetsFolder = options.folders.assets, .samples = window.softwareRenderer() ? 0 : 4,
            // Handed over: once the renderer has uploaded them, nothing holds the baked fonts.
            .fonts = std::move(fonts), .softwareRasteriser = window.softwareRenderer(), .keepPictures = false};
}

std::uint64_t seedFor(const DesktopOptions& options) {
    return options.seed ? options.seed : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
}

void attachWindow(Engine& engine, const SdlWindow& window) {
    updateScreen(engine, window);
    engine.screen().dpi = window.dpi();
    engine.screen().softwareRenderer = window.softwareRenderer();
}

// Once the first frame is presented and finished, as the floor program prints them
// (bench/startup_vs_floor.sh reads these lines).
void reportStart(const StartMoments& moments) {
    glFinish();
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const auto shown = Clock::now();
    std::printf("first_frame_ms %.1f\npresented_wall_ms %.3f\nrss_kb %ld\n", sinceProcessStart_ms(), wallClock_ms(),
                resident_kb());
    std::printf("start_steps_ms window %.1f renderer %.1f assembly %.1f first_frame %.1f\n",
                ms(moments.entered, moments.windowOpen), ms(moments.windowOpen, moments.rendererMade),
                ms(moments.rendererMade, moments.assembled), ms(moments.assembled, shown));
    std::fflush(stdout);
}

DrawScale sceneScaleFor(bool capture, const SdlWindow& window) {
    // The scene is drawn smaller while frames miss the display's rate (not for a screenshot, whose frames are fixed).
    // Drawing it smaller costs a pass of its own (the stretch over the window): each step must pay for it.
    DrawScale scale(capture ? 1.0f : kLowestSceneScale, true);
    scale.setRefresh(1.0 / window.refreshRate());
    return scale;
}

// The frames from the first until the window closes, the capture is saved or the counted frames are drawn.
class DesktopLoop {
public:
    DesktopLoop(const DesktopOptions& options, SdlWindow& window, GlRenderer& renderer, Engine& engine,
                DesktopHooks* hooks)
        : options_(options), capture_(!options.screenshotPath.empty()), window_(window), renderer_(renderer),
          engine_(engine), hooks_(hooks), inFlight_(options.framesInFlight), paced_(options.vsync && !capture_),
          pacer_(window.refreshRate(), window.vsyncClaimed()), sceneScale_(sceneScaleFor(capture_, window)),
          times_(options.frames) {}

    // The process exit code: 1 when the screenshot could not be saved.
    int run(const StartMoments& start);

private:
    bool answerEvents();
    void followWindow(const SDL_Event& e);
    bool act(DesktopAction action, const SDL_Event& e);
    float measureFrame();
    void judgeDrawnSize(float real_s);
    int saveCapture();
    void reportCountedRun();
    void waitForNextFrame();

    const DesktopOptions& options_;
    const bool capture_;
    SdlWindow& window_;
    GlRenderer& renderer_;
    Engine& engine_;
    DesktopHooks* hooks_;
    PauseState pause_;
    gl::FramesInFlight inFlight_;
    const bool paced_;
    FramePacer pacer_;
    DrawScale sceneScale_;
    FrameTimes times_;
    InputSurface surface_;
    StickState stick_;
    Clock::time_point last_ = Clock::now();
    const Clock::time_point loopStart_ = last_;
    int frame_ = 0;
};

int DesktopLoop::run(const StartMoments& start) {
    while (answerEvents()) {
        engine_.setAway(pause_.paused());
        updateScreen(engine_, window_);
        const float real = measureFrame();
        // A capture's frames are 1/60 s each, however long drawing them takes.
        if (capture_) engine_.frame(1.0f / 60.0f);
        else engine_.advance(pause_.frameTime(real));
        ++frame_;
        if (capture_ && frame_ >= std::max(1, options_.frames)) return saveCapture();
        window_.swap();
        inFlight_.presented();
        if (frame_ == 1 && options_.reportStart) reportStart(start);
        if (!capture_ && options_.frames > 0 && frame_ >= options_.frames) {
            reportCountedRun();
            return 0;
        }
        waitForNextFrame();
    }
    return 0;
}

// Every event since the last frame; false once the window is to close.
bool DesktopLoop::answerEvents() {
    surface_ = {window_.width(), window_.height(), window_.pixelWidth(), window_.pixelHeight()};
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        followWindow(e);
        if (!act(mapEvent(e, surface_, engine_.input(), &stick_), e)) running = false;
    }
    return running;
}

void DesktopLoop::followWindow(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        // Another monitor, perhaps of another rate: the pacing and the drawn size follow it.
        pacer_ = FramePacer(window_.refreshRate(), window_.vsyncClaimed());
        sceneScale_.setRefresh(1.0 / window_.refreshRate());
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        sceneScale_.restart();  // its frames say nothing about the drawn size
    }
}

// What the window asks of the program; false for a quit.
bool DesktopLoop::act(DesktopAction action, const SDL_Event& e) {
    switch (action) {
    case DesktopAction::Quit: return false;
    case DesktopAction::ToggleFullscreen: window_.toggleFullscreen(); break;
    case DesktopAction::FocusLost: if (!capture_) pause_.setFocused(false, hooks_); break;
    case DesktopAction::FocusGained: pause_.setFocused(true, hooks_); break;
    case DesktopAction::Minimised: if (!capture_) pause_.setMinimised(true, hooks_); break;
    case DesktopAction::Restored: pause_.setMinimised(false, hooks_); break;
    case DesktopAction::ControllerAdded:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(e.cdevice.which))
            SDL_GameControllerOpen(e.cdevice.which);
        break;
    case DesktopAction::None: break;
    }
    return true;
}

// The real time since the last frame, which the drawn size follows (not a capture's, nor the first frame's).
float DesktopLoop::measureFrame() {
    const auto now = Clock::now();
    const float real = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    if (!capture_ && frame_ > 0) judgeDrawnSize(real);
    return real;
}

void DesktopLoop::judgeDrawnSize(float real_s) {
    if (pause_.paused()) {
        sceneScale_.restart();  // the paused frames are slow on purpose
        return;
    }
    const DrawScale::Change change = sceneScale_.frame(real_s);
    if (change != DrawScale::Change::None) {
        renderer_.setSceneScale(sceneScale_.scale());
        logSceneScale(change, sceneScale_);
    }
    // Kept for a counted run's report only: a player's session keeps no list that grows.
    if (options_.frames > 0) times_.add(real_s, change != DrawScale::Change::None);
}

int DesktopLoop::saveCapture() {
    int exitCode = 0;
    if (!renderer_.saveScreenshot(options_.screenshotPath)) exitCode = 1;
    else log::info("screenshot: {} ({}x{})", options_.screenshotPath, engine_.screen().width, engine_.screen().height);
    window_.swap();
    return exitCode;
}

// The counted run's figures (bench_desktop_loop reads these lines).
void DesktopLoop::reportCountedRun() {
    // The count is of frames drawn, not queued: an unbounded loop may
    // have several still in the driver's hands.
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - loopStart_).count();
    const RenderStats& r = renderer_.lastFrame();
    log::info("desktop: {} frames in {:.2f} s, {:.1f} fps; the last drew {} meshes ({} left out) and {} "
              "sprites ({} left out) in {} scene draw calls",
              frame_, seconds, frame_ / seconds, r.meshesDrawn, r.meshesCulled, r.spritesDrawn, r.spritesCulled,
              r.sceneDrawCalls);
    log::info("desktop: {}; the scene drawn at {:.2f} of the window's size at the end", times_.describe(),
              sceneScale_.scale());
}

void DesktopLoop::waitForNextFrame() {
    if (paced_) std::this_thread::sleep_until(pacer_.nextFrame(Clock::now()));
    if (frame_ == 1) window_.afterFirstFrame();
    // A paused game still answers the window, a few times a second.
    if (pause_.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

int runDesktop(const DesktopOptions& options, std::function<void(Engine&)> assembleGame) {
    const bool capture = !options.screenshotPath.empty();
    StartMoments moments{.entered = Clock::now()};
    shareOneHeap();
    StartWorkers workers(options.folders.assets);
    auto window = openWindow(options, capture);
    if (!window) {
        workers.fonts.wait();
        return 1;
    }
    moments.windowOpen = Clock::now();

    GlRenderer renderer(rendererOptions(options, *window, std::move(workers.fonts)));
    Engine engine(seedFor(options));
    engine.setRenderer(&renderer);
    moments.rendererMade = Clock::now();
    attachWindow(engine, *window);
    workers.decoded.handTo(engine.resources());
    workers.decoders.reset();
    auto hooks = std::make_shared<DesktopHooks>();
    engine.provide<DesktopHooks>(hooks);
    if (assembleGame) assembleGame(engine);
    moments.assembled = Clock::now();

    DesktopLoop loop(options, *window, renderer, engine, hooks.get());
    return loop.run(moments);
}

}  // namespace simit

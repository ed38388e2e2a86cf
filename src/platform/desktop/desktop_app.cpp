#include "platform/desktop/desktop_app.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <future>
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

bool parseWindowSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size())
        return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

float PauseState::frameTime(float real_s) const {
    if (paused_) return 0;
    return std::clamp(real_s, 0.0f, 0.1f);
}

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

}  // namespace

int runDesktop(const DesktopOptions& options, std::function<void(Engine&)> assembleGame) {
    const bool capture = !options.screenshotPath.empty();
    // Where start-up time goes, for --report-start: the moments each step ended.
    using Clock = std::chrono::steady_clock;
    const auto entered = Clock::now();
    Clock::time_point windowOpen, rendererMade, assembled;
#ifdef __GLIBC__
    // One heap for every thread: what the start-up workers decode and free
    // (pictures, fonts, music) is then reused by the driver and the game
    // instead of staying in a heap of the worker's own.
    mallopt(M_ARENA_MAX, 1);
#endif
    // The fonts are rasterised, and the pictures and music decoded, while SDL and the driver start up.
    std::shared_future<BakedFonts> fonts = std::async(std::launch::async, bakeFonts, options.folders.assets).share();
    auto decoders = std::make_unique<JobPool>(JobPoolSettings{.workers = 2, .handoffsPerPump = 0});
    AssetPrefetch decoded(*decoders, options.folders.assets, {"Textures", "Sprites", "Sounds"});
    auto window = SdlWindow::open({.title = options.title,
                                   .width = options.width,
                                   .height = options.height,
                                   .fullscreen = options.fullscreen,
                                   .rememberPlacement = options.rememberWindow && !capture,
                                   .configFolder = options.folders.config,
                                   .vsync = options.vsync && !capture,
                                   // The game's own icon, the bagel of the shop's first tile (also the desktop entry's).
                                   .iconPath = options.folders.assets + "/Sprites/gamegoods/item_simitA.png"});
    if (!window) {
        fonts.wait();
        return 1;
    }
    windowOpen = Clock::now();

    int exitCode = 0;
    {
        // A software rasteriser pays for every sample in CPU time: it draws straight to the window.
        GlRenderer renderer({.assetsFolder = options.folders.assets, .samples = window->softwareRenderer() ? 0 : 4,
                             // Handed over: once the renderer has uploaded them, nothing holds the baked fonts.
                             .fonts = std::move(fonts), .softwareRasteriser = window->softwareRenderer(),
                             .keepPictures = false});
        Engine engine(options.seed ? options.seed
                                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        engine.setRenderer(&renderer);
        rendererMade = Clock::now();
        updateScreen(engine, *window);
        engine.screen().dpi = window->dpi();
        engine.screen().softwareRenderer = window->softwareRenderer();
        decoded.handTo(engine.resources());
        decoders.reset();
        auto hooks = std::make_shared<DesktopHooks>();
        engine.provide<DesktopHooks>(hooks);
        if (assembleGame) assembleGame(engine);
        assembled = Clock::now();

        PauseState pause;
        gl::FramesInFlight inFlight(options.framesInFlight);
        const bool paced = options.vsync && !capture;
        FramePacer pacer(window->refreshRate(), window->vsyncClaimed());
        // The scene is drawn smaller while frames miss the display's rate (not for a screenshot, whose frames are fixed).
        // Drawing it smaller costs a pass of its own (the stretch over the window): each step must pay for it.
        DrawScale sceneScale(capture ? 1.0f : kLowestSceneScale, true);
        sceneScale.setRefresh(1.0 / window->refreshRate());
        FrameTimes times(options.frames);
        InputSurface surface;
        StickState stick;
        auto last = Clock::now();
        const auto loopStart = last;
        bool running = true;
        int frame = 0;
        while (running) {
            surface = {window->width(), window->height(), window->pixelWidth(), window->pixelHeight()};
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    // Another monitor, perhaps of another rate: the pacing and the drawn size follow it.
                    pacer = FramePacer(window->refreshRate(), window->vsyncClaimed());
                    sceneScale.setRefresh(1.0 / window->refreshRate());
                } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    sceneScale.restart();  // its frames say nothing about the drawn size
                }
                switch (mapEvent(e, surface, engine.input(), &stick)) {
                case DesktopAction::Quit: running = false; break;
                case DesktopAction::ToggleFullscreen: window->toggleFullscreen(); break;
                case DesktopAction::FocusLost: if (!capture) pause.setFocused(false, hooks.get()); break;
                case DesktopAction::FocusGained: pause.setFocused(true, hooks.get()); break;
                case DesktopAction::Minimised: if (!capture) pause.setMinimised(true, hooks.get()); break;
                case DesktopAction::Restored: pause.setMinimised(false, hooks.get()); break;
                case DesktopAction::ControllerAdded:
                    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(e.cdevice.which))
                        SDL_GameControllerOpen(e.cdevice.which);
                    break;
                case DesktopAction::None: break;
                }
            }
            if (!running) break;
            engine.setAway(pause.paused());
            updateScreen(engine, *window);

            const auto now = Clock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            if (!capture && frame > 0) {
                if (pause.paused()) {
                    sceneScale.restart();  // the paused frames are slow on purpose
                } else {
                    const DrawScale::Change change = sceneScale.frame(real);
                    if (change != DrawScale::Change::None) {
                        renderer.setSceneScale(sceneScale.scale());
                        logSceneScale(change, sceneScale);
                    }
                    // Kept for a counted run's report only: a player's session keeps no list that grows.
                    if (options.frames > 0) times.add(real, change != DrawScale::Change::None);
                }
            }
            // A capture's frames are 1/60 s each, however long drawing them takes.
            if (capture) engine.frame(1.0f / 60.0f);
            else engine.advance(pause.frameTime(real));
            ++frame;
            if (capture && frame >= std::max(1, options.frames)) {
                if (!renderer.saveScreenshot(options.screenshotPath)) exitCode = 1;
                else log::info("screenshot: {} ({}x{})", options.screenshotPath, engine.screen().width,
                               engine.screen().height);
                window->swap();
                break;
            }
            window->swap();
            inFlight.presented();
            if (frame == 1 && options.reportStart) {
                glFinish();
                const auto ms = [](Clock::time_point from, Clock::time_point to) {
                    return std::chrono::duration<double, std::milli>(to - from).count();
                };
                const auto shown = Clock::now();
                std::printf("first_frame_ms %.1f\npresented_wall_ms %.3f\nrss_kb %ld\n", sinceProcessStart_ms(),
                            wallClock_ms(), resident_kb());
                std::printf("start_steps_ms window %.1f renderer %.1f assembly %.1f first_frame %.1f\n",
                            ms(entered, windowOpen), ms(windowOpen, rendererMade), ms(rendererMade, assembled),
                            ms(assembled, shown));
                std::fflush(stdout);
            }
            if (!capture && options.frames > 0 && frame >= options.frames) {
                // The count is of frames drawn, not queued: an unbounded loop may
                // have several still in the driver's hands.
                glFinish();
                const double seconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
                const RenderStats& r = renderer.lastFrame();
                log::info("desktop: {} frames in {:.2f} s, {:.1f} fps; the last drew {} meshes ({} left out) and {} "
                          "sprites ({} left out) in {} scene draw calls",
                          frame, seconds, frame / seconds, r.meshesDrawn, r.meshesCulled, r.spritesDrawn,
                          r.spritesCulled, r.sceneDrawCalls);
                log::info("desktop: {}; the scene drawn at {:.2f} of the window's size at the end", times.describe(),
                          sceneScale.scale());
                break;
            }
            if (paced) std::this_thread::sleep_until(pacer.nextFrame(Clock::now()));
            if (frame == 1) window->afterFirstFrame();
            // A paused game still answers the window, a few times a second.
            if (pause.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return exitCode;
}

}  // namespace simit

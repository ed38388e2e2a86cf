// The cost of drawing the game's own frames, the whole assembled game on the
// offscreen driver (Mesa's software rasteriser here): the seeded bot plays
// with fixed 1/60 s frames to a few moments (the menu, early and later in
// play), and at each the same frame is drawn again and again, the scene at
// every pixel and at the drawn scales the desktop steps down to, block by
// block in turn so that a busy machine weighs on all alike. Prints the wall
// and CPU time (every thread: the rasteriser's too) per frame, each as a
// ratio to the whole size in the same run.
//   bench_desktop_play_frame [--size 1080x1920] [--blocks 15] [--per-block 8] [--scales 1,0.85,0.72,0.61,0.5]
//                            [--moment "later in play"]
// (under valgrind --tool=cachegrind, one moment, --scales 1 and two block
// counts give the instructions a frame takes: the difference over the frames between them)
// Pin it as the game is pinned for the two-core figures: taskset -c 0,1 bench_desktop_play_frame ...
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "app/settings.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/sdl_window.h"
#include "platform/engine.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/png_file.h"
#include "platform/scene.h"

namespace {

using namespace simit;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<float> parseScales(const std::string& s) {
    std::vector<float> out;
    std::stringstream in(s);
    for (std::string p; std::getline(in, p, ',');)
        if (!p.empty()) out.push_back(std::strtof(p.c_str(), nullptr));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1080, height = 1920, blocks = 15, perBlock = 8;
    std::vector<float> scales{1.0f, 0.85f, 0.72f, 0.61f, 0.5f};
    std::string onlyMoment;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size")) parseWindowSize(argv[i + 1], width, height);
        else if (!std::strcmp(argv[i], "--blocks")) blocks = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--per-block")) perBlock = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--scales")) scales = parseScales(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--moment")) onlyMoment = argv[i + 1];
    }
    if (scales.empty() || scales.front() != 1.0f) scales.insert(scales.begin(), 1.0f);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/bench_desktop_play_frame.XXXXXX";
    const char* tmp = mkdtemp(tmpl);
    if (!tmp) return 1;
    int failures = 0;
    {
        auto window = SdlWindow::open({.width = width, .height = height, .rememberPlacement = false, .vsync = false});
        if (!window) return 1;
        // As the game's window makes it.
        GlRenderer renderer({.assetsFolder = SIMIT_BINARY_DIR "/assets", .samples = window->softwareRenderer() ? 0 : 4,
                             .softwareRasteriser = window->softwareRenderer(), .keepPictures = false});
        Engine engine(7);
        engine.setRenderer(&renderer);
        engine.screen().width = window->pixelWidth();
        engine.screen().height = window->pixelHeight();
        engine.screen().dpi = window->dpi();
        engine.screen().softwareRenderer = window->softwareRenderer();
        app::Settings settings;
        settings.folders = {tmp, tmp, SIMIT_BINARY_DIR "/assets"};
        settings.set("catalogue.base_url", "http://127.0.0.1:9");  // nothing listens: no catalogue
        settings.set("ads.simulated.force", "fill");
        // --bot --runs 1000 --seed 7, in the window
        app::Options bot;
        bot.bot = true;
        bot.runs = 1000;
        bot.seed = 7;
        app::Game game = app::bootGame(engine, app::makeLaunch(bot, settings), app::headlessSeams());

        std::printf("%dx%d on %s; per frame, the median of %d blocks of %d frames\n", window->pixelWidth(),
                    window->pixelHeight(), window->softwareRenderer() ? "a software rasteriser" : "a GPU", blocks,
                    perBlock);
        std::printf("%-14s %6s %9s %8s %9s %8s\n", "moment", "scale", "wall_ms", "ratio", "cpu_ms", "ratio");
        int frame = 0;
        const struct {
            const char* name;
            int frame;
        } moments[] = {{"menu", 60}, {"first swing", 240}, {"later in play", 700}, {"after a miss", 1500}};
        for (const auto& m : moments) {
            if (!onlyMoment.empty() && onlyMoment != m.name) continue;
            // The frames in between are played without drawing.
            engine.setRenderer(nullptr);
            for (; frame < m.frame - 1; ++frame) engine.frame(1.0f / 60);
            engine.setRenderer(&renderer);
            engine.frame(1.0f / 60);
            ++frame;
            std::vector<std::vector<double>> wall(scales.size()), cpu(scales.size());
            // A frame at each scale first: the buffers and shaders each needs are made outside the timing.
            for (float s : scales) {
                renderer.setSceneScale(s);
                renderer.render(engine);
            }
            glFinish();
            for (int b = 0; b < blocks; ++b) {
                for (std::size_t k = 0; k < scales.size(); ++k) {
                    renderer.setSceneScale(scales[k]);
                    const auto t0 = std::chrono::steady_clock::now();
                    const double c0 = cpuSeconds();
                    for (int i = 0; i < perBlock; ++i) {
                        renderer.render(engine);
                        window->swap();
                    }
                    glFinish();
                    wall[k].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                                      perBlock);
                    cpu[k].push_back((cpuSeconds() - c0) * 1000 / perBlock);
                }
            }
            const double wall1 = median(wall[0]), cpu1 = median(cpu[0]);
            for (std::size_t k = 0; k < scales.size(); ++k) {
                const double w = median(wall[k]), c = median(cpu[k]);
                std::printf("%-14s %6.2f %9.2f %8.2f %9.2f %8.2f\n", m.name, scales[k], w, wall1 > 0 ? w / wall1 : 0, c,
                            cpu1 > 0 ? c / cpu1 : 0);
            }
            if (glGetError() != GL_NO_ERROR) ++failures;
        }
        renderer.setSceneScale(1);
    }
    std::error_code ignored;
    std::filesystem::remove_all(tmp, ignored);
    return failures == 0 ? 0 : 1;
}

// The desktop renderer on the offscreen driver at 720 × 1280 (Mesa's software
// rasteriser here): the frame time of a play-like scene (30 lit meshes, 100
// alpha sprites, a few labels), and the in-process cost of the first
// presented frame (window, context, renderer, fonts, one frame). Resident
// memory is reported as a counter. The floor program bench/floor_sdl_gl gives
// the bare SDL + OpenGL figures to compare with.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <new>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "platform/gl/gl_renderer.h"
#include "platform/desktop/sdl_window.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"

// Heap allocations made through operator new, counted for the steady-state check.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};
// Replacing the global operator new makes the count cover the whole program, on every thread,
// since the default array form forwards here too. A request for 0 bytes asks malloc for 1, because
// malloc(0) may return null and operator new must not.
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both the plain and the sized form have
// to hand it back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace simit;

// Linux only: the kernel writes the line as "VmRSS:" followed by a figure in kB. The prefix is 6
// characters long, strtod skips the blanks after it, and 204800 kB reads as 200 MB. Without the
// file or the line the result is 0.
double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

std::shared_ptr<Texture> checker(int size, std::uint8_t a, std::uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<std::size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares are 16 texels wide: (0,0) gives sum 0 and takes b, (16,0) gives sum 1 and
            // takes a. A size of 256 has 16 squares a side, a size of 32 only 2.
            const std::uint8_t v = ((x / 16 + y / 16) % 2) ? a : b;
            std::uint8_t* p = &t->rgba[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = v;
            // Green and blue are fixed fractions of red, which tints the greys brown: 200 becomes
            // 200, 140, 90.
            p[1] = static_cast<std::uint8_t>(v * 0.7);
            p[2] = static_cast<std::uint8_t>(v * 0.45);
            p[3] = 255;
        }
    return t;
}

// A torus like a bagel: 24 × 12 segments.
std::shared_ptr<MeshData> torus(float major, float minor) {
    auto m = std::make_shared<MeshData>();
    const int nu = 24, nv = 12;
    // Both loops run to their end value inclusive, so the seam has its own vertices with texture
    // coordinate 1 beside those with 0. That makes 25 × 13 = 325 vertices.
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j) {
            const float u = 2 * kPi * static_cast<float>(i) / nu, v = 2 * kPi * static_cast<float>(j) / nv;
            const Vector3 c(std::cos(u) * major, 0, std::sin(u) * major);
            // The normal has length 1 for every u and v, so the centre-line point plus the normal
            // times minor lies exactly on the tube's surface.
            const Vector3 n(std::cos(u) * std::cos(v), std::sin(v), std::sin(u) * std::cos(v));
            m->vertices.push_back({c + n * minor, n, {static_cast<float>(i) / nu, static_cast<float>(j) / nv}});
        }
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // A ring holds nv + 1 = 13 vertices, so b is the same place on the next ring. For i =
            // 1, j = 2: a = 15, b = 28, and the triangles are 15, 28, 16 and 16, 28, 29.
            const auto a = static_cast<std::uint32_t>(i * (nv + 1) + j), b = a + nv + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->computeBounds();
    return m;
}

std::shared_ptr<MeshData> plane(float half) {
    auto m = std::make_shared<MeshData>();
    const Vector3 up(0, 1, 0);
    m->vertices = {{{-half, 0, -half}, up, {0, 0}}, {{half, 0, -half}, up, {4, 0}},
                   {{half, 0, half}, up, {4, 4}},   {{-half, 0, half}, up, {0, 4}}};
    // Both triangles are wound so that the cross product of their first and second edges points
    // along +y, the same way as the vertex normals.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

void buildPlayScene(Engine& e) {
    Scene& s = e.scene();
    auto& cam = s.createObject("Camera");
    cam.transform().setPosition({0, 18, -22});
    cam.transform().lookAt({0, 0, 4});
    cam.addComponent<Camera>();
    auto wood = checker(256, 200, 150);
    auto tableMesh = plane(5);
    auto bagel = torus(1.2f, 0.5f);
    // 25 tables in a grid, 3 bagels, 2 more meshes: 30 meshes.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z) {
            auto& t = s.createObject("table");
            // The plane's half size is 5 and the spacing 10, so the tables meet edge to edge and
            // cover -25 to 25 on both axes.
            t.transform().setPosition({static_cast<float>(x) * 10, 0, static_cast<float>(z) * 10});
            auto& r = t.addComponent<MeshRenderer>();
            r.mesh = tableMesh;
            r.material.mainTexture = wood;
            r.material.glossiness = 0.2f;
        }
    for (int i = 0; i < 5; ++i) {
        auto& b = s.createObject("bagel");
        b.transform().setPosition({static_cast<float>(i - 2) * 3, 0.5f, 0});
        auto& r = b.addComponent<MeshRenderer>();
        r.mesh = bagel;
        r.material.color = Color::rgb8(200, 140, 70);
        r.material.glossiness = 0.6f;
    }
    // One sprite and one texture serve all 100 crumbs. The texture is opaque; the translucency
    // comes from the 0.8 alpha of each renderer's colour.
    auto crumb = std::make_shared<Sprite>();
    crumb->texture = checker(32, 240, 220);
    crumb->pixelsPerUnit = 64;
    for (int i = 0; i < 100; ++i) {
        auto& c = s.createObject("crumb");
        // Sine and cosine of the index scatter the crumbs within 8 units of the centre without a
        // random source, so each run draws the same scene. The height of 0.05 keeps them clear of
        // the table surface at 0.
        c.transform().setPosition({std::sin(static_cast<float>(i)) * 8, 0.05f, std::cos(static_cast<float>(i) * 1.3f) * 8});
        c.transform().setEulerAngles({90, 0, 0});
        auto& r = c.addComponent<SpriteRenderer>();
        r.sprite = crumb;
        r.color = {1, 1, 1, 0.8f};
    }
    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < 3; ++i) {
        auto& l = s.createObject("label", &canvas.transform());
        auto& rt = l.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.5f, 1};
        // Each label is 300 wide and 50 high, and the next starts 60 lower, which leaves a gap of
        // 10: the first spans -80 to -30, the second -140 to -90.
        rt.offsetMin = {-150, -80.0f - 60.0f * static_cast<float>(i)};
        rt.offsetMax = {150, -30.0f - 60.0f * static_cast<float>(i)};
        l.addComponent<Image>().color = {0, 0, 0, 0.3f};
        auto& t = l.addComponent<Text>();
        t.text = i == 0 ? "SKOR 42" : "En iyi: 137  Toplam: 2048";
        t.fontSize = 28;
    }
}

// Owns the window, renderer and engine of one benchmark. If the window can't be opened, all three
// pointers stay null, so callers must test window before using the others.
struct Offscreen {
    explicit Offscreen(int samples = 4) {
        // SDL picks its video driver when its video part starts, so the variable has to be set
        // before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = SdlWindow::open({.width = 720, .height = 1280, .rememberPlacement = false, .vsync = false});
        if (!window) return;
        renderer = std::make_unique<GlRenderer>(RendererOptions{.samples = samples});
        engine = std::make_unique<Engine>(3);
        engine->setRenderer(renderer.get());
        engine->screen().width = window->pixelWidth();
        engine->screen().height = window->pixelHeight();
        buildPlayScene(*engine);
    }
    ~Offscreen() {
        // The engine was given a raw pointer to the renderer, and the renderer's GL objects belong
        // to the window's context, so each goes before what it depends on.
        engine.reset();
        renderer.reset();
        window.reset();
    }
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<Engine> engine;
};

// Argument: multisampling samples (0 or 4).
void BM_DesktopPlayFrame(benchmark::State& state) {
    Offscreen o(static_cast<int>(state.range(0)));
    if (!o.window) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    // Five untimed frames take the first-use costs out of the measured loop.
    for (int i = 0; i < 5; ++i) {
        o.engine->frame(1.0f / 60);
        o.window->swap();
    }
    for (auto _ : state) {
        o.engine->frame(1.0f / 60);
        o.window->swap();
        // GL calls may only queue work; waiting here puts the drawing itself inside the measured
        // time.
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_mb"] = residentMb();
}
// The renderer's own part of a frame (scene and UI drawn, no game update), with
// its heap allocations per frame once warm.
void BM_DesktopRenderOnly(benchmark::State& state) {
    Offscreen o(0);
    if (!o.window) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    for (int i = 0; i < 5; ++i) o.engine->frame(1.0f / 60);
    const long before = gAllocations.load();
    for (auto _ : state) {
        o.renderer->render(*o.engine);
        glFinish();
    }
    // The right side of the assignment is evaluated first, so the counter map's own allocation for
    // this key is not included. The count covers all threads.
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    // Of which the UI model's own visit (its list of canvases) accounts for:
    const long visitBefore = gAllocations.load();
    // The callback does nothing, so what is counted comes from a single visit of the canvases.
    UiSystem::forEachVisible(o.engine->scene(), [](GameObject&, const RectTransform&, float) {});
    state.counters["allocs_in_ui_visit"] = static_cast<double>(gAllocations.load() - visitBefore);
}
BENCHMARK(BM_DesktopRenderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_DesktopPlayFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The in-process part of start-up, split: window and context, renderer (shaders, fonts), first frame.
void BM_DesktopFirstFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double windowMs = 0, rendererMs = 0, frameMs = 0;
    for (auto _ : state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const auto t0 = Clock::now();
        // The async policy forces a real thread, so the baking overlaps the opening of the window.
        // On the early return below, dropping the last reference to the future still waits for the
        // baking to end.
        auto fonts = std::async(std::launch::async, bakeFonts, std::string()).share();
        auto window = SdlWindow::open({.width = 720, .height = 1280, .rememberPlacement = false, .vsync = false});
        if (!window) {
            state.SkipWithError("no offscreen OpenGL context");
            return;
        }
        const auto t1 = Clock::now();
        auto renderer = std::make_unique<GlRenderer>(RendererOptions{.fonts = fonts});
        const auto t2 = Clock::now();
        auto engine = std::make_unique<Engine>(3);
        engine->setRenderer(renderer.get());
        engine->screen().width = window->pixelWidth();
        engine->screen().height = window->pixelHeight();
        // Creating the engine and building the scene fall between t2 and t3, so first_frame_ms
        // includes them.
        buildPlayScene(*engine);
        engine->frame(1.0f / 60);
        window->swap();
        glFinish();
        const auto t3 = Clock::now();
        windowMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        rendererMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        frameMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        // Teardown comes after t3: it is outside the three split figures but inside the iteration
        // time the benchmark reports.
        engine.reset();
        renderer.reset();
        window.reset();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / n;
    state.counters["renderer_ms"] = rendererMs / n;
    state.counters["first_frame_ms"] = frameMs / n;
}
// Rasterising the two font faces into their atlases (on a thread at start-up).
void BM_DesktopBakeFonts(benchmark::State& state) {
    // DoNotOptimize keeps the compiler from discarding a result that nothing else reads.
    for (auto _ : state) benchmark::DoNotOptimize(bakeFonts(std::string()));
}
BENCHMARK(BM_DesktopBakeFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The count is fixed at 5 whole start-ups, so the three split figures are means over 5.
BENCHMARK(BM_DesktopFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

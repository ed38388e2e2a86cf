// The longest frame of the real game while the other-games panel opens, with
// the desktop's renderer on the offscreen driver, against four catalogues
// served from a loopback server: the development catalogue (the reference),
// the same catalogue whose every picture is 4096 × 4096 (a 116 KB reply), a
// catalogue of 20,000 entries (2.4 MB), and 100 games whose texts in 100
// languages make an 8 MB reply (all of it kept in the cache; the cards show
// short texts). Each case is one whole session on a fresh data folder:
// launch, the catalogue's download, the panel opened (its pictures
// downloaded), closed, opened again (its pictures from disk), and a second
// launch in the same week (the cache read, no download).
// Counters: the longest frame of each phase in milliseconds (the session's
// first frame, with the scene's first-frame work, falls in the launch), and the
// longest frame of the session, of the panel's openings and of the second
// launch as ratios to the development catalogue's in the same mode (headless,
// or rendered).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "app/settings.h"
#include "catalogue/panel_pexa_game_list.h"
#include "catalogue/pexa_game_list.h"
#include "front/menu_controller.h"
#include "platform/base64.h"
#include "platform/desktop/sdl_window.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/gl/gl_renderer.h"
#include "platform/http.h"
#include "platform/image.h"
#include "platform/job_pool.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace {

using namespace simit;
using Clock = std::chrono::steady_clock;

const std::string kSample = std::string(SIMIT_SOURCE_DIR) + "/tools/catalogue-server/sample";

std::string pictureReply(const std::vector<std::uint8_t>& png) {
    const std::string inner = base64::encode(std::span<const std::uint8_t>(png));
    return R"({"$binary":{"base64":")" + base64::encode(std::string_view(inner)) + R"(","subType":"00"}})";
}

// One entry as the service writes it.
std::string entry(const std::string& id, int row) {
    return fmt::format(R"({{"_id":"{}","android":"market://details?id=com.pexa.{}","ios":"itms-apps://itunes.apple.com/app/id{}",)"
                       R"("rowid":{{"$numberInt":"{}"}},"version":{{"$numberInt":"1"}},)"
                       R"("data":{{"en":{{"name":"Game {}","detail":"A game of the maker, number {}"}}}}}})",
                       id, id, row, row, row, row);
}

struct Catalogue {
    std::string rawdata;
    std::function<std::string(const std::string& query)> picture;  // the reply for an image query
};

Catalogue devCatalogue() {
    Catalogue c;
    // The sample holds plain numbers; the service wraps them as the development server does.
    static const std::regex number(R"re("(rowid|version)": (\d+))re");
    c.rawdata = std::regex_replace(files::readText(kSample + "/catalogue.json").value_or("[]"), number,
                                   R"("$1": {"$$numberInt": "$2"})");
    c.picture = [](const std::string& query) {
        // _id=ID&lang=LANG -> images/ID_LANG.png
        const auto id = query.substr(4, query.find('&') - 4);
        const auto lang = query.substr(query.find("lang=") + 5);
        const auto png = files::readFile(kSample + "/images/" + id + "_" + lang + ".png");
        return png ? pictureReply(*png) : std::string();
    };
    return c;
}

Catalogue hugePicture() {
    Catalogue c = devCatalogue();
    PixelImage image;
    image.width = image.height = 4096;
    image.rgba.assign(std::size_t(4096) * 4096 * 4, 200);
    const std::string reply = pictureReply(encodePng(image).value());
    c.picture = [reply](const std::string&) { return reply; };
    return c;
}

Catalogue longCatalogue() {
    Catalogue c = devCatalogue();
    std::string raw = "[" + entry("simit", 0);
    for (int i = 1; i <= 20000; ++i) raw += "," + entry("game-" + std::to_string(i), i);
    c.rawdata = raw + "]";
    const std::string reply = pictureReply(files::readFile(kSample + "/images/cay-ocagi_en.png").value());
    c.picture = [reply](const std::string&) { return reply; };
    return c;
}

// The most games a panel keeps, each with texts in 100 languages besides
// English, so that the reply, and the cache it leaves, hold 8 MB while every
// card shows a short English text.
Catalogue eightMegabytes() {
    Catalogue c = longCatalogue();
    std::string languages;
    for (int l = 0; l < 100; ++l)
        languages += fmt::format(R"(,"x{}":{{"name":"Game","detail":"{}"}})", l, std::string(800, 'x'));
    std::string raw = "[" + entry("simit", 0);
    for (int i = 1; i <= 100; ++i) {
        std::string e = entry("game-" + std::to_string(i), i);
        e.insert(e.size() - 2, languages);  // inside "data", after "en"
        raw += "," + e;
    }
    c.rawdata = raw + "]";
    return c;
}

// The main thread's own CPU time: unlike the wall clock, it does not grow when
// a busy machine takes the CPU away, and it leaves out the workers' part.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Longest {
    double wallMs = 0, cpuMs = 0;
};

struct Phases {
    double launchMs = 0, firstOpenMs = 0, secondOpenMs = 0;
    double relaunchMs = 0;  // a later start on the same folder, which reads the cache
    double openCpuMs = 0;  // the longest main-thread CPU time of a frame during the openings
    std::size_t cards = 0, pictures = 0;  // after the second opening: cards made, pictures on them
    double longest() const { return std::max({launchMs, firstOpenMs, secondOpenMs}); }
    double openLongest() const { return std::max(firstOpenMs, secondOpenMs); }
};

// The development catalogue's longest frames, measured first (headless, rendered):
// of the whole session, and of the panel's openings.
double gReferenceMs[2] = {0, 0};
double gReferenceOpenMs[2] = {0, 0};
double gReferenceOpenCpuMs[2] = {0, 0};
double gReferenceRelaunchMs[2] = {0, 0};

class Session {
public:
    Session(const Catalogue& catalogue, bool rendered) : rendered_(rendered) {
        server_.on("/rawdata", test::LoopbackReply::text(catalogue.rawdata));
        server_.on("/image", [picture = catalogue.picture](const test::LoopbackRequest& r) {
            const std::string body = picture(r.query);
            return body.empty() ? test::LoopbackReply::text("none", 404) : test::LoopbackReply::text(body);
        });
        files::createDirectories(folder_.file("data"));
        if (rendered) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window_ = SdlWindow::open({.width = 720, .height = 1280, .rememberPlacement = false, .vsync = false});
            if (!window_) return;
        }
        launch();
    }
    // A launch of the game on the session's folder: the first one downloads, a later one reads the cache.
    void launch() {
        game_ = {};
        engine_.reset();
        renderer_.reset();
        engine_ = std::make_unique<Engine>(1);
        engine_->screen() = {720, 1280, 320};
        if (window_) {
            renderer_ = std::make_unique<GlRenderer>(RendererOptions{.samples = 0});
            engine_->setRenderer(renderer_.get());
            engine_->screen() = {window_->pixelWidth(), window_->pixelHeight(), 320};
        }
        app::Settings settings;
        settings.folders = {folder_.file("data"), folder_.file("config"), app::findAssets()};
        settings.set("catalogue.base_url", server_.url());
        settings.set("ads.simulated.force", "fail");  // no ad card over the menu
        game_ = app::bootGame(*engine_, app::makeLaunch({}, settings), app::headlessSeams());
    }
    ~Session() {
        engine_.reset();
        renderer_.reset();
        window_.reset();
    }
    bool ready() const { return engine_ && game_.menu; }
    bool windowMissing() const { return rendered_ && !window_; }

    Phases run() {
        Phases p;
        MenuController* menu = game_.menu.get();
        auto& list = Pexa::GameList::PexaGameList::Instance();
        p.launchMs = framesUntil([&] { return list.isLoadingCompleted && engine_->time().time > 2; }).wallMs;
        menu->OpenPexaGames();
        const Longest first = framesUntil([&] { return settled() && engine_->time().time > openedAt_ + 2; });
        menu->panelPexaGameList->HidePanel();
        const Longest out = framesUntil([&] { return engine_->time().time > openedAt_ + 1; });  // the slide out
        menu->OpenPexaGames();
        const Longest second = framesUntil([&] { return settled() && engine_->time().time > openedAt_ + 2; });
        p.firstOpenMs = first.wallMs;
        p.secondOpenMs = std::max(out.wallMs, second.wallMs);
        p.openCpuMs = std::max({first.cpuMs, out.cpuMs, second.cpuMs});
        for (const auto& card : menu->panelPexaGameList->cards()) {
            ++p.cards;
            p.pictures += card && card->imageGame && card->imageGame->gameObject().activeSelf();
        }
        // A later start in the same week: no download, the cache is read.
        launch();
        auto& again = Pexa::GameList::PexaGameList::Instance();
        p.relaunchMs = framesUntil([&] { return again.isLoadingCompleted && engine_->time().time > 2; }).wallMs;
        return p;
    }

private:
    bool settled() const {
        return engine_->get<HttpClient>()->inFlight() == 0 && JobPool::of(*engine_).pending() == 0;
    }
    // Frames (of 1/60 s of game time each) until `done`, at most 30 s of real
    // time; the longest frame's wall time and main-thread CPU time in
    // milliseconds, the swap included.
    Longest framesUntil(const std::function<bool()>& done) {
        openedAt_ = engine_->time().time;
        Longest longest;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!done() && Clock::now() < deadline) {
            const auto start = Clock::now();
            const double cpuStart = threadCpuMs();
            engine_->frame(1.0f / 60);
            if (window_) {
                window_->swap();
                glFinish();
            }
            longest.wallMs =
                std::max(longest.wallMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            longest.cpuMs = std::max(longest.cpuMs, threadCpuMs() - cpuStart);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loopback server's threads get the CPU
        }
        return longest;
    }

    test::TempFolder folder_;
    test::LoopbackHttpServer server_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<Engine> engine_;
    app::Game game_;
    double openedAt_ = 0;
    bool rendered_ = false;
};

void report(benchmark::State& state, const Phases& p, double referenceMs, double referenceOpenMs,
            double referenceOpenCpuMs, double referenceRelaunchMs) {
    state.counters["launch_longest_ms"] = p.launchMs;
    state.counters["first_open_longest_ms"] = p.firstOpenMs;
    state.counters["second_open_longest_ms"] = p.secondOpenMs;
    state.counters["longest_ms"] = p.longest();
    state.counters["open_cpu_longest_ms"] = p.openCpuMs;
    state.counters["relaunch_longest_ms"] = p.relaunchMs;
    state.counters["cards"] = static_cast<double>(p.cards);
    state.counters["pictures"] = static_cast<double>(p.pictures);
    if (referenceMs > 0) state.counters["longest_vs_dev"] = p.longest() / referenceMs;
    if (referenceOpenMs > 0) state.counters["open_longest_vs_dev"] = p.openLongest() / referenceOpenMs;
    if (referenceOpenCpuMs > 0) state.counters["open_cpu_vs_dev"] = p.openCpuMs / referenceOpenCpuMs;
    if (referenceRelaunchMs > 0) state.counters["relaunch_vs_dev"] = p.relaunchMs / referenceRelaunchMs;
}

// Argument: 1 with the renderer on the offscreen driver (Mesa's software
// rasteriser here, whose pixels cost CPU time), 0 headless (the game's own part).
void runCase(benchmark::State& state, const Catalogue& catalogue, bool reference) {
    LogCapture quiet;  // the game's log lines are not the benchmark's output
    const bool rendered = state.range(0) != 0;
    for (auto _ : state) {
        Session session(catalogue, rendered);
        if (session.windowMissing() || !session.ready()) {
            state.SkipWithError("no offscreen OpenGL context");
            return;
        }
        const Phases p = session.run();
        if (reference) {
            gReferenceMs[rendered] = p.longest();
            gReferenceOpenMs[rendered] = p.openLongest();
            gReferenceOpenCpuMs[rendered] = p.openCpuMs;
            gReferenceRelaunchMs[rendered] = p.relaunchMs;
        }
        report(state, p, gReferenceMs[rendered], gReferenceOpenMs[rendered], gReferenceOpenCpuMs[rendered],
               gReferenceRelaunchMs[rendered]);
    }
}

void BM_PanelOpens_DevCatalogue(benchmark::State& state) { runCase(state, devCatalogue(), true); }
void BM_PanelOpens_4096Picture(benchmark::State& state) { runCase(state, hugePicture(), false); }
void BM_PanelOpens_20000Entries(benchmark::State& state) { runCase(state, longCatalogue(), false); }
void BM_PanelOpens_8MBReply(benchmark::State& state) { runCase(state, eightMegabytes(), false); }

}  // namespace

// The reference first in each mode: the others report their ratio to it.
BENCHMARK(BM_PanelOpens_DevCatalogue)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_4096Picture)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_20000Entries)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_8MBReply)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_DevCatalogue)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_4096Picture)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_20000Entries)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelOpens_8MBReply)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

// The round on the headless engine with the whole field present (25 tables,
// 10 glasses, 2 bagels with their 100 crumbs, the treat, the fork, the
// camera): the cost of one frame of 1/60 s during a swing and during a leap
// (table recycling on), with the heap allocations of a steady-state frame
// (operator new is counted below), the frames of a miss's shake and dimming,
// and the bot's simulated frames per second.
// Goals: <= 20 us and 0 allocations per frame in both.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/bot.h"
#include "app/feel/round_feel.h"
#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "round/game_controller.h"

#include "count_allocations.h"

namespace {

using namespace simit;
using State = GameController::GameState;
constexpr float kFrame = 1.0f / 60.0f;

// A play scene on its own engine, with the save in a fresh folder.
struct World {
    World() {
        log::setStderr(false);
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/simit-bench-round-XXXXXX";
        if (::mkdtemp(pattern.data())) folder = pattern;
        app::Options options;  // --headless --seed 3
        options.headless = true;
        options.seed = 3;
        // The whole game, as a player runs it (menu, shop, panels and ads included).
        app::Settings settings;
        settings.folders = {folder, folder, app::findAssets()};
        settings.set("catalogue.base_url", "http://127.0.0.1:9");  // nothing listens: the download fails at once
        settings.set("ads.simulated.force", "fail");  // no ad is ever filled: no cards between the measured runs
        const app::Launch launch = app::makeLaunch(std::move(options), std::move(settings));
        engine = std::make_unique<Engine>(launch.seed);
        play = app::bootGame(*engine, launch, app::headlessSeams()).play;
        engine->frame(kFrame);
        gc = play.controller.get();
        feel = engine->scene().findComponent<app::RoundFeel>(true);
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    // A fresh run, with a tap once the treat lies far off the leap (so the leap misses
    // and no catch animation runs in the frames measured).
    void startMissingLeap() {
        gc->StartRunNow();
        frames(30);
        app::Bot probe({});
        for (int i = 0; i < 200 && gc->gameState == State::Swinging; ++i) {
            const GameData& d = gc->gameData;
            GameObject* t = engine->scene().findWithTag("Karper");
            const float next = d.elapsedTime + kFrame;
            const float delta =
                GameData::SWING_ROTATION_AMOUNT * std::sin(next / d.timeAction * 0.5f * 3.1415927f * 0.5f);
            Vector3 g = t->transform().position();
            g.y = d.posSimitWaiting.y;
            if (app::Bot::leapMissDistance(d.CirclePoint(d.directionRadian + delta), d.posSimitWaiting, g) > 2.6f) {
                engine->input().press(0, {360, 640});  // the screen's middle, clear of the banner
                frames(1);
                engine->input().release(0);
                frames(1);
                return;
            }
            frames(1);
        }
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    app::PlayScene play;
    GameController* gc = nullptr;
    app::RoundFeel* feel = nullptr;
};

void BM_SwingFrame(benchmark::State& state) {
    World w;
    w.gc->StartRunNow();  // the first swing is free: no fork, it lasts until a tap
    w.frames(240);        // glasses landed, crumb pools in use, every buffer at its size
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        w.engine->frame(kFrame);
        ++frames;
    }
    const long long allocs = bench::allocations.load() - before;  // before the counter's own key is made
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1LL));
    if (w.gc->gameState != State::Swinging) state.SkipWithError("the swing ended");
}
BENCHMARK(BM_SwingFrame)->Unit(benchmark::kMicrosecond);

// Each iteration is one leap's frames; the time reported is per frame (manual timing, so
// setting up each leap is not counted).
void BM_LeapFrame(benchmark::State& state) {
    World w;
    w.startMissingLeap();  // warms every buffer once
    w.frames(200);
    long long allocs = 0, frames = 0;
    constexpr int kLeapFrames = 40;  // of the 45 a leap takes, after its first two
    for (auto _ : state) {
        w.startMissingLeap();
        if (w.gc->gameState != State::Moving) {
            state.SkipWithError("no leap");
            break;
        }
        const long long before = bench::allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kLeapFrames; ++i) w.engine->frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocations.load() - before;
        frames += kLeapFrames;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kLeapFrames);
        w.frames(80);  // the miss, the save and the fade back to the menu
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(BM_LeapFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

// The frames just after a miss, while the view shakes and the table dims (the save and the
// start of the fade happen in the miss's own frame, before the measured ones).
void BM_MissFeelFrame(benchmark::State& state) {
    World w;
    w.startMissingLeap();
    w.frames(200);
    long long allocs = 0, frames = 0;
    constexpr int kShakeFrames = 18;  // of the shake's 21
    for (auto _ : state) {
        w.startMissingLeap();
        for (int i = 0; i < 60 && w.feel && !w.feel->jolt.running(); ++i) w.engine->frame(kFrame);
        if (!w.feel || !w.feel->jolt.running()) {
            state.SkipWithError("no miss");
            break;
        }
        w.engine->frame(kFrame);
        const long long before = bench::allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kShakeFrames; ++i) w.engine->frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocations.load() - before;
        frames += kShakeFrames;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kShakeFrames);
        w.frames(80);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(BM_MissFeelFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);

void BM_BotPlay(benchmark::State& state) {
    World w;
    app::BotOptions options;
    options.runs = 1 << 30;
    app::Bot bot(options);
    long long frames = 0;
    for (auto _ : state) {
        bot.beforeFrame(*w.engine, *w.gc);
        w.engine->frame(kFrame);
        bot.afterFrame(*w.engine, *w.gc);
        ++frames;
    }
    state.counters["sim_frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["runs"] = static_cast<double>(bot.scores().size());
}
BENCHMARK(BM_BotPlay)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

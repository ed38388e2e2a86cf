// One headless frame of the engine's dispatch with 200 live components (each
// with a per-frame and a per-step hook) and 200 running tweens (endless
// relative rotations, the commonest tween in the game): microseconds per
// frame and heap allocations per steady-state frame (goal: none).
#include <benchmark/benchmark.h>

#include "count_allocations.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

using namespace simit;

class Ticker : public Component {
public:
    int frames = 0;
    int steps = 0;

protected:
    void onFrame() override { ++frames; }
    void onPhysicsStep() override { ++steps; }
};

void BM_EngineFrame(benchmark::State& state) {
    log::setStderr(false);
    Engine engine;
    engine.assemble([](Scene& scene) {
        for (int i = 0; i < 200; ++i) {
            GameObject& o = scene.createObject("ticker");
            o.addComponent<Ticker>();
            tweens().rotateBy(o.transform(), Vector3(0, 360, 0), 2.0f).setEase(Ease::Linear).setLoops(-1);
        }
    });
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);  // every buffer at its size
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(std::max(frames, 1LL));
    state.counters["tweens"] = static_cast<double>(engine.tweens().activeCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

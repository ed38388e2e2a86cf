// The save file: GameProgress::Save of the default record (encode, write a
// temporary file, fsync, rename over the save, fsync the folder) and the
// loading side (read the file and decode it), in microseconds, with the heap
// bytes and bench::allocations one load costs (operator new is counted below).
// Goals: Save <= 2 ms, Load <= 0.2 ms.
//
// The folder is a fresh one under $TMPDIR (else /tmp); what fsync costs
// depends on the file system behind it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"

#include "count_allocations.h"

namespace {

// One engine, one data folder and one progress store for the whole run.
struct World {
    World() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/simit-bench-save-XXXXXX";
        if (::mkdtemp(pattern.data())) folder = pattern;
        simit::log::setStderr(false);
        progress = &simit::scene().createObject("progress").addComponent<GameProgress>(folder);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    simit::Engine engine;
    GameProgress* progress = nullptr;
};

World& world() {
    static World w;
    return w;
}

// Counts the heap traffic of each iteration into the state's counters.
class HeapCounter {
public:
    explicit HeapCounter(benchmark::State& state) : state_(state) {}
    void begin() {
        bytes0_ = bench::allocatedBytes.load();
        count0_ = bench::allocations.load();
    }
    void end() {
        bytes_ += bench::allocatedBytes.load() - bytes0_;
        count_ += bench::allocations.load() - count0_;
    }
    ~HeapCounter() {
        const double n = static_cast<double>(state_.iterations());
        state_.counters["heap_bytes"] = benchmark::Counter(static_cast<double>(bytes_) / n);
        state_.counters["heap_allocs"] = benchmark::Counter(static_cast<double>(count_) / n);
    }

private:
    benchmark::State& state_;
    std::size_t bytes0_ = 0, count0_ = 0, bytes_ = 0, count_ = 0;
};

void BM_Save(benchmark::State& state) {
    GameProgress& p = *world().progress;
    p.data = GameProgressData();
    HeapCounter heap(state);
    for (auto _ : state) {
        heap.begin();
        p.Save();
        heap.end();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// What Load reads: the file's bytes, decoded into a record.
void BM_Load(benchmark::State& state) {
    GameProgress& p = *world().progress;
    p.data = GameProgressData();
    p.Save();
    const std::string path = p.SavePath();
    HeapCounter heap(state);
    for (auto _ : state) {
        heap.begin();
        auto bytes = simit::files::readFile(path);
        auto decoded = progress_codec::decode(*bytes);
        heap.end();
        if (decoded.status != progress_codec::Status::Ok) state.SkipWithError("the save did not decode");
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// GameProgress::Load as a whole: reading, then writing the file back.
void BM_LoadAndWriteBack(benchmark::State& state) {
    GameProgress& p = *world().progress;
    p.data = GameProgressData();
    p.Save();
    for (auto _ : state) p.Load();
}
BENCHMARK(BM_LoadAndWriteBack)->Unit(benchmark::kMicrosecond);

// The codec alone, without the file system.
void BM_Encode(benchmark::State& state) {
    const GameProgressData d;
    HeapCounter heap(state);
    for (auto _ : state) {
        heap.begin();
        auto bytes = progress_codec::encode(d);
        heap.end();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    const auto bytes = progress_codec::encode(GameProgressData());
    HeapCounter heap(state);
    for (auto _ : state) {
        heap.begin();
        auto decoded = progress_codec::decode(bytes);
        heap.end();
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

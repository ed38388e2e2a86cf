// The soak: the bot plays many whole runs through the menu, missing on
// purpose once a run reaches a few points and accepting every continue offer.
// After every run the save file must decode whole and its scores must add up
// (every loss adds the run's score to the total, the continued one included);
// the heap in use must not grow from run to run once warmed up. Runs:
// $SIMIT_SOAK_RUNS (default 1000). Under AddressSanitizer the heap figures
// are the sanitizer's, not malloc's, so only the leak report counts there.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/ads/simulated_first_network.h"
#include "support/scenario_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIMIT_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIMIT_SOAK_ASAN 1
#endif
#endif

namespace scenario {
namespace {

int soakRuns() {
    const char* env = std::getenv("SIMIT_SOAK_RUNS");
    const int n = env && *env ? std::atoi(env) : 1000;
    return n > 0 ? n : 1000;
}

// The heap in use: what malloc has handed out.
std::size_t heapInUse(const simit::Engine& engine) {
#ifdef SIMIT_SOAK_ASAN
    (void)engine;
    return 0;
#else
    (void)engine;
    return mallinfo2().uordblks;
#endif
}

using Soak = ScenarioFixture;

TEST_F(Soak, BotPlaysRunsWithContinuesKeepingTheSaveValidAndTheHeapFlat) {
    const int runs = soakRuns();
    constexpr int kWarmUpRuns = 100;
    [[maybe_unused]] constexpr std::size_t kHeapSlack = 256 * 1024;

    const auto started = std::chrono::steady_clock::now();
    launch(42);
    ASSERT_FALSE(HasFatalFailure());
    [[maybe_unused]] const std::size_t heapAtLaunch = heapInUse(*engine);

    simit::app::BotOptions options;
    options.runs = runs;
    options.seed = 42;
    options.missAfter = 3;
    simit::app::Bot bot(options);

    long long frameCount = 0;
    const long long budget = 60LL * 60 * 10 * runs;  // ten minutes of play per run at most
    std::int64_t expectedTotal = 0;
    int expectedBest = 0;
    int continuesSeen = 0;
    int lossAddsThisRun = 0;  // what the continued loss of this run added to the total
    [[maybe_unused]] std::size_t heapAtWarmUp = 0;
    [[maybe_unused]] std::size_t heapAtEnd = 0;
    int errors = 0;

    while (!bot.finished() && frameCount < budget) {
        const int continuesBefore = bot.continuesAccepted();
        bot.beforeFrame(*engine, *gc);
        // The bot accepts the offer with the score of the loss still standing.
        if (bot.continuesAccepted() != continuesBefore) {
            lossAddsThisRun += gc->gameData.SCORE;
            ++continuesSeen;
        }
        engine->frame(kFrame);
        ++frameCount;
        const std::size_t played = bot.scores().size();
        bot.afterFrame(*engine, *gc);
        if (bot.scores().size() == played) continue;

        const int run = static_cast<int>(played) + 1;
        const int score = bot.scores().back();
        expectedTotal += lossAddsThisRun + score;
        expectedBest = std::max(expectedBest, std::max(score, lossAddsThisRun));
        lossAddsThisRun = 0;

        const auto saved = readSave();
        ASSERT_EQ(saved.status, progress_codec::Status::Ok) << "run " << run << ": " << saved.error;
        ASSERT_EQ(saved.scores->scoreLast, score) << "run " << run;
        ASSERT_EQ(saved.scores->scoreTotal, expectedTotal) << "run " << run;
        ASSERT_EQ(saved.scores->scoreBest, expectedBest) << "run " << run;
        ASSERT_EQ(saved.record->selectedSimit->id, 101) << "run " << run;

        errors += static_cast<int>(log.count(simit::LogLevel::Error));
        for (const auto& line : log.lines())
            if (line.level == simit::LogLevel::Error) ADD_FAILURE() << "run " << run << ": " << line.text;
        // The test's own records would grow with every run: keep them to one run's worth.
        log.clear();
        audio->clear();

        if (run % 100 == 0) {
            std::printf("soak: run %d, frames %lld, heap in use %zu, objects %zu, tweens %zu\n", run, frameCount,
                        heapInUse(*engine), engine->scene().objectCount(), engine->tweens().activeCount());
            std::fflush(stdout);
        }
        if (run == kWarmUpRuns) heapAtWarmUp = heapInUse(*engine);
        if (run == runs) heapAtEnd = heapInUse(*engine);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(bot.finished()) << bot.scores().size() << " of " << runs << " runs in " << frameCount << " frames";
    EXPECT_EQ(errors, 0);
    EXPECT_GT(continuesSeen, runs / 2) << "the continue offer was rarely taken";

    std::printf("soak: runs %d, continues %d, frames %lld (%.0f s of play), %.1f s, total %lld\n", runs, continuesSeen,
                frameCount, static_cast<double>(frameCount) * kFrame, seconds,
                static_cast<long long>(expectedTotal));
#ifdef SIMIT_SOAK_ASAN
    std::printf("soak: heap figures skipped under AddressSanitizer\n");
#else
    std::printf("soak: heap in use at launch %zu, after the last run (%d) %zu\n", heapAtLaunch, runs, heapAtEnd);
    if (runs > kWarmUpRuns) {
        std::printf("soak: heap in use after warm-up (run %d) %zu, growth since %lld bytes\n", kWarmUpRuns,
                    heapAtWarmUp, static_cast<long long>(heapAtEnd) - static_cast<long long>(heapAtWarmUp));
        EXPECT_LE(heapAtEnd, heapAtWarmUp + kHeapSlack)
            << "the heap grew by " << (heapAtEnd - heapAtWarmUp) << " bytes over " << runs - kWarmUpRuns << " runs";
    }
#endif
}

}  // namespace
}  // namespace scenario

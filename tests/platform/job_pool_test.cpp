// The worker pool: work runs off the main thread, results come back on the
// main thread through the engine's pump, a bounded number a frame, and a
// routine can await one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/job_pool.h"

using namespace simit;

namespace {

// An empty component is enough here: the awaiting test needs some component to hand to
// routines().start along with its routine.
class Owner : public Component {};

// The pool and the int behind out are held by reference and pointer across the suspension, so both
// must outlive the routine. The job captures n by copy, because it runs on another thread. The
// write to *out happens after the await resumes, which is how the test can poll it from its frame
// loop.
Routine awaitSquare(JobPool& pool, int n, int* out) {
    *out = co_await runJob<int>(pool, [n] { return n * n; });
}

}  // namespace

TEST(JobPool, WorkRunsOnAWorkerAndItsResultComesBackOnTheMainThreadOneAFrame) {
    Engine engine{1};
    auto pool = JobPool::install(engine, {.workers = 2, .handoffsPerPump = 1});
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> got;
    std::atomic<int> offMain{0};
    for (int i = 0; i < 3; ++i)
        pool->submit<int>(
            [i, mainThread, &offMain] {
                // Counts a job only when it runs off the main thread, so the later check for 3
                // proves both that the jobs ran and where. It is atomic because two workers may
                // raise it at once.
                if (std::this_thread::get_id() != mainThread) ++offMain;
                return i;
            },
            [&got, mainThread](int v) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                got.push_back(v);
            });
    // Let all three finish before any frame, so the per-frame bound shows.
    for (int spin = 0; spin < 1000 && pool->pending() > 0; ++spin) {
        // A thousand waits of 2 ms bound the loop at roughly two seconds, so a stuck worker fails
        // the assertion below instead of hanging the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (offMain == 3) break;
    }
    ASSERT_EQ(offMain, 3);
    EXPECT_TRUE(got.empty()) << "nothing is handed back outside a pump";
    for (int frame = 1; frame <= 3; ++frame) {
        // The counter rises inside the job, before its result is returned, so this short wait
        // gives a worker time to queue the result before the frame pumps.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.frame(0.016f);
        // With handoffsPerPump at 1, the sizes must go 1, 2, 3. An unbounded pump would give 3 on
        // the first frame.
        EXPECT_EQ(got.size(), static_cast<std::size_t>(frame));
    }
    EXPECT_EQ(pool->pending(), 0u);
}

TEST(JobPool, FinishAllWaitsAndHandsEverythingBack) {
    JobPool pool({.workers = 3, .handoffsPerPump = 1});
    int sum = 0;
    for (int i = 1; i <= 50; ++i) pool.submit<int>([i] { return i; }, [&sum](int v) { sum += v; });
    // No engine pumps this pool, so finishAll must hand back the results itself. It returns 50
    // although handoffsPerPump is 1, so the per-pump bound does not limit it, and the sum is 50 *
    // 51 / 2 = 1275.
    EXPECT_EQ(pool.finishAll(), 50u);
    EXPECT_EQ(sum, 1275);
    EXPECT_EQ(pool.pending(), 0u);
}

TEST(JobPool, AJobThatThrowsHandsNothingBackAndTheWorkerGoesOn) {
    // A single worker means the second job has to run on the same thread that met the exception.
    JobPool pool({.workers = 1, .handoffsPerPump = 0});
    int done = 0;
    pool.submit<int>([]() -> int { throw std::runtime_error("bad picture"); }, [&done](int) { ++done; });
    pool.submit<int>([] { return 7; }, [&done](int v) { done += v; });
    pool.finishAll();
    // The failing job would have added 1, so 8 here would mean its callback ran, and 0 would mean
    // the worker stopped after the throw.
    EXPECT_EQ(done, 7);
}

TEST(JobPool, ARoutineAwaitsAJobAndResumesOnTheMainThread) {
    Engine engine{1};
    JobPool& pool = JobPool::of(engine);
    Owner* owner = nullptr;
    engine.assemble([&](Scene& s) { owner = &s.createObject("owner").addComponent<Owner>(); });
    int result = 0;
    engine.routines().start(*owner, awaitSquare(pool, 12, &result));
    // Zero stands for "not resumed yet", which works because 12 * 12 is not zero. The cap of 500
    // frames ends the test if the routine stays suspended.
    for (int frame = 0; frame < 500 && result == 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.frame(0.016f);
    }
    EXPECT_EQ(result, 144);
}

TEST(JobPool, ADestroyedPoolRunsNoFurtherHandoffs) {
    // Both this flag and handed are declared outside the pool's scope, so they outlive the jobs
    // and callbacks that refer to them.
    std::atomic<bool> release{false};
    int handed = 0;
    {
        JobPool pool({.workers = 1, .handoffsPerPump = 0});
        pool.submit<int>(
            [&release] {
                while (!release) std::this_thread::yield();
                return 1;
            },
            [&handed](int) { ++handed; });
        pool.submit<int>([] { return 2; }, [&handed](int) { ++handed; });  // never starts
        // The first job spins until this is set, so it has to come before the closing brace runs
        // the pool's destructor.
        release = true;
    }
    EXPECT_EQ(handed, 0);
}

// A small pool of worker threads for heavy, self-contained jobs (decoding,
// checking and encoding pictures) that must not stall a frame.
//
// A job is two halves: `work`, which runs on a worker and may touch nothing
// but what it was given (no scene, no engine, no log of the game), and
// `done`, which gets work's result on the main thread. Finished results wait
// in the pool until pump() hands them back, in the order the jobs finished, at
// most `handoffsPerPump` of them a call (so that, say, one finished texture a
// frame reaches the GPU). install() makes the pool an engine seam whose pump
// runs in the frame's pump step, before routines resume; a routine awaits a
// job with `co_await runJob<T>(pool, work)`.
//
// submit() and pump() are main-thread calls. Destroying the pool waits for
// the jobs that are running, drops the ones that have not started, and runs no
// further `done`. A job that throws hands back nothing (its `done` never runs)
// and the worker goes on.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/routine.h"

namespace simit {

class Engine;

struct JobPoolSettings {
    int workers = 2;
    // Results handed back per pump() call; 0 hands back every finished one.
    std::size_t handoffsPerPump = 1;
};

class JobPool {
public:
    explicit JobPool(JobPoolSettings settings = {});
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    // Runs `work` on a worker, then `done(result)` on the main thread in a later pump().
    template <typename T>
    void submit(std::function<T()> work, std::function<void(T)> done) {
        auto result = std::make_shared<std::optional<T>>();
        enqueue([work = std::move(work), result] { result->emplace(work()); },
                [done = std::move(done), result] {
                    if (done && *result) done(std::move(**result));
                });
    }

    // Main thread: hands back finished results (see handoffsPerPump); returns how many.
    std::size_t pump();
    // Main thread: waits until every submitted job has finished and hands all
    // of them back (start-up work that the first frame needs, tests).
    std::size_t finishAll();

    // Jobs submitted whose `done` has not run yet.
    std::size_t pending() const;

    // Makes a pool, provides it as the engine seam JobPool and pumps it every frame.
    static std::shared_ptr<JobPool> install(Engine& engine, JobPoolSettings settings = {});
    // The engine's pool, installed with the default settings on first use.
    static JobPool& of(Engine& engine);

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> handoff;
        bool finished = false;
    };
    void enqueue(std::function<void()> work, std::function<void()> handoff);
    void workerLoop();
    void startWorkers();

    JobPoolSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // a job was queued, or the pool stops
    std::condition_variable finished_;  // a job finished
    std::deque<std::shared_ptr<Job>> queued_;
    std::deque<std::shared_ptr<Job>> ready_;  // finished, not handed back yet
    std::size_t unfinished_ = 0;              // queued or running
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// A job's result as a value a routine can await: the routine resumes in the
// routine step of the frame whose pump handed the result back.
template <typename T>
Pending<T> runJob(JobPool& pool, std::function<T()> work) {
    Pending<T> pending;
    pool.submit<T>(std::move(work), [c = pending.completer()](T value) { c.complete(std::move(value)); });
    return pending;
}

}  // namespace simit

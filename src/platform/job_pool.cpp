#include "platform/job_pool.h"

#include <algorithm>

#include "platform/engine.h"

namespace simit {

JobPool::JobPool(JobPoolSettings settings) : settings_(settings) {
    settings_.workers = std::max(1, settings_.workers);
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void JobPool::startWorkers() {
    // Threads are made on the first job, so an engine that never uses the pool pays nothing.
    if (!workers_.empty()) return;
    for (int i = 0; i < settings_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

void JobPool::enqueue(std::function<void()> work, std::function<void()> handoff) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->handoff = std::move(handoff);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads (the web's) runs the work at once; its result
    // is still handed back by a later pump(), as with workers.
    try {
        job->work();
    } catch (...) {
        return;
    }
    job->work = nullptr;
    ready_.push_back(std::move(job));
#else
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(job));
        ++unfinished_;
    }
    startWorkers();
    wake_.notify_one();
#endif
}

void JobPool::workerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            if (stopping_) return;
            job = std::move(queued_.front());
            queued_.pop_front();
        }
        bool ok = true;
        try {
            job->work();
        } catch (...) {
            ok = false;  // nothing to hand back; the worker goes on
        }
        job->work = nullptr;  // what the work captured goes now, on the worker
        {
            std::lock_guard lock(mutex_);
            --unfinished_;
            if (ok) ready_.push_back(std::move(job));
        }
        finished_.notify_all();
    }
}

std::size_t JobPool::pump() {
    std::vector<std::shared_ptr<Job>> batch;
    {
        std::lock_guard lock(mutex_);
        const std::size_t n =
            settings_.handoffsPerPump == 0 ? ready_.size() : std::min(ready_.size(), settings_.handoffsPerPump);
        for (std::size_t i = 0; i < n; ++i) {
            batch.push_back(std::move(ready_.front()));
            ready_.pop_front();
        }
    }
    // Outside the lock: a handoff may submit more jobs.
    for (auto& job : batch) job->handoff();
    return batch.size();
}

std::size_t JobPool::finishAll() {
    std::size_t handed = 0;
    for (;;) {
        std::vector<std::shared_ptr<Job>> batch;
        {
            std::unique_lock lock(mutex_);
            finished_.wait(lock, [this] { return unfinished_ == 0 || !ready_.empty(); });
            if (ready_.empty()) return handed;
            batch.assign(std::make_move_iterator(ready_.begin()), std::make_move_iterator(ready_.end()));
            ready_.clear();
        }
        for (auto& job : batch) job->handoff();
        handed += batch.size();
    }
}

std::size_t JobPool::pending() const {
    std::lock_guard lock(mutex_);
    return unfinished_ + ready_.size();
}

std::shared_ptr<JobPool> JobPool::install(Engine& engine, JobPoolSettings settings) {
    auto pool = std::make_shared<JobPool>(settings);
    engine.provide<JobPool>(pool);
    engine.addPump([p = std::weak_ptr<JobPool>(pool)] {
        if (auto s = p.lock()) s->pump();
    });
    return pool;
}

JobPool& JobPool::of(Engine& engine) {
    if (JobPool* p = engine.get<JobPool>()) return *p;
    return *install(engine);
}

}  // namespace simit

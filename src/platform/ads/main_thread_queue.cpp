/*
 * Collects work in a list guarded by a mutex, which the engine's pump empties.
 */
#include "platform/ads/main_thread_queue.h"

#include "platform/engine.h"

namespace simit::ads {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the shared list in one short step, so posting threads wait for the swap
        // and not for the work itself.
        batch.swap(work_);
    }
    // Run outside the lock: the work may post more (it waits for the next drain).
    for (auto& w : batch) w();
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

std::shared_ptr<MainThreadQueue> MainThreadQueue::install(Engine& engine) {
    auto queue = std::make_shared<MainThreadQueue>();
    engine.provide<MainThreadQueue>(queue);
    // The weak pointer keeps the pump from owning the queue: once the queue is gone the pump does
    // nothing, and the locked pointer keeps it alive during a drain.
    engine.addPump([q = std::weak_ptr<MainThreadQueue>(queue)] {
        if (auto s = q.lock()) s->drain();
    });
    return queue;
}

std::shared_ptr<MainThreadQueue> MainThreadQueue::of(Engine& engine) {
    if (MainThreadQueue* q = engine.get<MainThreadQueue>()) return q->shared_from_this();
    return install(engine);
}

}  // namespace simit::ads

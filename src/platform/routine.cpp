/*
 * Drives coroutines from a list of entries, each pairing a handle with a weak token of its owner.
 * A routine enters through start, which runs it to its first suspension; the awaitable it stops on
 * records in the promise what it waits for, and resumeDue or resumeEndOfFrame wakes it once due
 * agrees. Finished, stopped and orphaned routines first have only their handle emptied; sweep
 * erases those entries when no walk is in progress.
 */
#include "platform/routine.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"

namespace simit {

// The exception is logged and goes no further; the coroutine then reaches its final suspension and
// is destroyed like one that ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error("A routine stopped with an exception: {}", e.what());
    } catch (...) {
        log::error("A routine stopped with an unknown exception");
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Time;
    // In the scheduler's clock: at now 10.0, a wait of 0.5 wakes at 10.5.
    p.wakeAt = (p.scheduler ? p.scheduler->now() : 0.0) + static_cast<double>(seconds);
}

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

void RoutineScheduler::start(Referable& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back({h, owner.token(), &owner});
    // A running routine may call start itself, so this count holds off the inner sweep and keeps
    // the outer index valid.
    ++resuming_;
    resume(entries_.size() - 1);
    --resuming_;
    sweep();
}

void RoutineScheduler::stopAll(const Referable& owner) {
    for (Entry& e : entries_)
        if (e.ownerKey == &owner && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    sweep();
}

bool RoutineScheduler::due(const Entry& e, bool endOfFrame) const {
    using W = Routine::promise_type::Wait;
    const auto& p = e.handle.promise();
    if (endOfFrame) return p.wait == W::EndOfFrame;
    switch (p.wait) {
        case W::NextFrame: return true;
        // The tolerance accepts a clock that rounding left a hair short of wakeAt.
        case W::Time: return now_ >= p.wakeAt - 1e-9;
        case W::External: return !p.external || p.external->done;
        case W::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::resume(std::size_t i) {
    Entry& e = entries_[i];
    if (e.owner.expired()) {
        e.handle.destroy();
        e.handle = {};
        return;
    }
    Routine::Handle h = e.handle;
    h.promise().external.reset();
    h.resume();  // may start other routines, which appends to entries_
    // Fetched again because an append may have moved the vector's storage, leaving e dangling.
    Entry& after = entries_[i];
    if (after.handle && after.handle.done()) {
        after.handle.destroy();
        after.handle = {};
    }
}

void RoutineScheduler::resumeDue() {
    ++resuming_;
    const std::size_t n = entries_.size();  // routines started during this step wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].handle) continue;
        // Tested before due, so an orphan is dropped here however long its wait still is.
        if (entries_[i].owner.expired()) {
            entries_[i].handle.destroy();
            entries_[i].handle = {};
            continue;
        }
        if (due(entries_[i], false)) resume(i);
    }
    --resuming_;
    sweep();
}

void RoutineScheduler::resumeEndOfFrame() {
    ++resuming_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (entries_[i].handle && due(entries_[i], true)) resume(i);
    --resuming_;
    sweep();
}

void RoutineScheduler::sweep() {
    if (resuming_ > 0) return;  // indices must stay put while a step walks the list
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                   entries_.end());
}

}  // namespace simit

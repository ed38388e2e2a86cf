// Resumable routines as C++20 coroutines, owned by the RoutineScheduler and
// resumed only on the main thread from the frame loop:
//   co_await wait(0.5f);      // resumes in the first frame at least 0.5 s of game time later
//   co_await nextFrame();     // resumes in the next frame's routine step
//   co_await endOfFrame();    // resumes after this frame has been rendered
//   auto r = co_await pending; // a Pending<T> completed by someone else (a transfer)
// A routine runs at once, up to its first suspension, when it is started. It
// belongs to an owner (a component); once the owner is destroyed the routine
// is dropped at its next resumption point without running further.
// Parameters by value; never a capturing lambda as a coroutine.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/coroutine.h"
#include "platform/ref.h"

namespace simit {

class RoutineScheduler;

struct PendingState {
    bool done = false;
    virtual ~PendingState() = default;
};

class Routine {
public:
    struct promise_type {
        enum class Wait { NextFrame, Time, EndOfFrame, External };
        Wait wait = Wait::NextFrame;
        double wakeAt = 0;
        std::shared_ptr<PendingState> external;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(coro::handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : h_(h) {}
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    Handle h_;
};

// --- awaitables --------------------------------------------------------------

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) { return {seconds}; }

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::Wait::NextFrame; }
    void await_resume() const noexcept {}
};
inline WaitNextFrame nextFrame() { return {}; }

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::Wait::EndOfFrame; }
    void await_resume() const noexcept {}
};
inline WaitEndOfFrame endOfFrame() { return {}; }

// A value that arrives later (a transfer's reply). Complete it through its
// Completer from the main thread; the awaiting routine resumes in the next
// routine step.
template <typename T>
class Pending {
public:
    struct State : PendingState {
        std::optional<T> value;
    };
    class Completer {
    public:
        explicit Completer(std::shared_ptr<State> s) : s_(std::move(s)) {}
        void complete(T v) const {
            if (s_->done) return;
            s_->value = std::move(v);
            s_->done = true;
        }

    private:
        std::shared_ptr<State> s_;
    };

    Pending() : s_(std::make_shared<State>()) {}
    Completer completer() const { return Completer(s_); }
    bool done() const { return s_->done; }

    bool await_ready() const noexcept { return s_->done; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::External;
        h.promise().external = s_;
    }
    T await_resume() { return std::move(*s_->value); }

private:
    std::shared_ptr<State> s_;
};

// --- scheduler -----------------------------------------------------------------

class RoutineScheduler {
public:
    RoutineScheduler() { entries_.reserve(64); }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first suspension and keeps it until it ends.
    void start(Referable& owner, Routine routine);
    // Drops every routine of `owner`.
    void stopAll(const Referable& owner);

    void setNow(double now) { now_ = now; }
    double now() const { return now_; }

    // Frame-loop steps: resumes routines whose wait is over (time, next frame,
    // completed pendings), then, after rendering, those waiting for the end of the frame.
    void resumeDue();
    void resumeEndOfFrame();

    std::size_t count() const { return entries_.size(); }
    void clear();

private:
    struct Entry {
        Routine::Handle handle;
        std::weak_ptr<char> owner;
        const void* ownerKey;
    };
    bool due(const Entry& e, bool endOfFrame) const;
    void resume(std::size_t i);
    void sweep();

    std::vector<Entry> entries_;
    double now_ = 0;
    int resuming_ = 0;
};

}  // namespace simit

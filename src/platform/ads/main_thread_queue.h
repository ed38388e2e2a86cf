// Carries work from any thread to the main thread: an ad network that calls
// back from its own thread posts the call here, and the engine pump installed
// by install() runs everything posted, in order, at the routine step of the
// next frame. post() may be called from any thread; drain() only from the main
// thread. Work posted while draining runs in the next drain.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace simit {
class Engine;
}

namespace simit::ads {

class MainThreadQueue : public std::enable_shared_from_this<MainThreadQueue> {
public:
    void post(std::function<void()> work);
    // Runs what was posted so far; returns how many ran.
    std::size_t drain();
    std::size_t pending() const;

    // Makes a queue, provides it as the engine seam MainThreadQueue and pumps it every frame.
    static std::shared_ptr<MainThreadQueue> install(Engine& engine);
    // The engine's queue, installed on first use (both simulated networks share it).
    static std::shared_ptr<MainThreadQueue> of(Engine& engine);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

}  // namespace simit::ads

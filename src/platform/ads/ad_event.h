// A small event type for the ad networks' callbacks: handlers are called with
// the sender and the event's arguments, in subscription order. A handler
// added while the event is raised runs from the next raise on. Main thread
// only (a network that calls back from elsewhere goes through MainThreadQueue).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace simit::ads {

struct AdArgs {};
struct AdErrorArgs {
    std::string message;
};
struct RewardArgs {
    std::string type;
    double amount = 0;
};

template <typename Args>
class AdEvent {
public:
    using Handler = std::function<void(const void* sender, const Args& args)>;
    void subscribe(Handler h) { handlers_.push_back(std::move(h)); }
    void raise(const void* sender, const Args& args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) h(sender, args);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace simit::ads

// The event bus: one part announces that something happened (a rewarded video
// watched, one ready to show) without knowing who cares. Events are filed
// under their EventType's description text, in three separate flavours: no
// argument, an int, a string. The manager is a component found in the scene
// (not a single instance); with none in the scene, listening and raising log
// one error line and do nothing. Listeners run inside TriggerEvent, on the
// main thread. Nothing locks.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

enum class EventType { REWARD_VIDEO_WATCHED = 0, UPDATE_REWARD_BUTTON = 1 };
std::string_view describe(EventType e);
std::string_view enumName(EventType e);

// A listener keeps its identity when copied, so the same listener can be removed later.
template <typename... Args>
class EventListener {
public:
    EventListener() = default;
    explicit EventListener(std::function<void(Args...)> f) : id_(nextId()), f_(std::move(f)) {}
    void operator()(Args... a) const {
        if (f_) f_(a...);
    }
    bool operator==(const EventListener& o) const { return id_ == o.id_; }

private:
    static int nextId() {
        static int n = 0;
        return ++n;
    }
    int id_ = 0;
    std::function<void(Args...)> f_;
};

// A list of listeners of one signature: add, remove, invoke.
template <typename... Args>
class GameEvent {
public:
    using Listener = EventListener<Args...>;
    void AddListener(const Listener& l) { listeners_.push_back(l); }
    void RemoveListener(const Listener& l) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (*it == l) {
                listeners_.erase(it);
                return;
            }
    }
    void Invoke(Args... a) const {
        const auto snapshot = listeners_;  // a listener may add or remove listeners
        for (const auto& l : snapshot) l(a...);
    }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

class GameEventNull : public GameEvent<> {};
class GameEventInt : public GameEvent<int> {};
class GameEventString : public GameEvent<std::string> {};

// A registration that lasts as long as its token: when the token ends (or is
// reset) the listener is removed from the manager it was added to, if that
// manager is still there. Move-only. For listeners whose owner may go before the
// game does; the game's own services register for the game's whole life with
// StartListening.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> stop) : stop_(std::move(stop)) {}
    EventSubscription(EventSubscription&& o) noexcept : stop_(std::exchange(o.stop_, nullptr)) {}
    EventSubscription& operator=(EventSubscription&& o) noexcept {
        if (this != &o) {
            reset();
            stop_ = std::exchange(o.stop_, nullptr);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { reset(); }

    void reset() {
        if (auto stop = std::exchange(stop_, nullptr)) stop();
    }
    bool active() const { return static_cast<bool>(stop_); }

private:
    std::function<void()> stop_;
};

class EventManager : public simit::Component {
public:
    using ListenerNull = GameEventNull::Listener;
    using ListenerInt = GameEventInt::Listener;
    using ListenerString = GameEventString::Listener;

    std::map<std::string, GameEventNull>* eventDictionaryNull() { return dictNull_.get(); }
    std::map<std::string, GameEventInt>* eventDictionaryInt() { return dictInt_.get(); }
    std::map<std::string, GameEventString>* eventDictionaryString() { return dictString_.get(); }

    // The scene's manager; looks it up when the cached one is gone (error line when there is none).
    static EventManager* instance();
    void Init();

    static void StartListening(EventType e, const ListenerNull& l);
    static void StartListening(EventType e, const ListenerInt& l);
    static void StartListening(EventType e, const ListenerString& l);
    static void StopListening(EventType e, const ListenerNull& l);
    static void StopListening(EventType e, const ListenerInt& l);
    static void StopListening(EventType e, const ListenerString& l);
    // StartListening with a token that stops the listening when it ends. Empty
    // (and nothing registered) when there is no manager.
    [[nodiscard]] static EventSubscription Subscribe(EventType e, const ListenerNull& l);
    [[nodiscard]] static EventSubscription Subscribe(EventType e, const ListenerInt& l);
    [[nodiscard]] static EventSubscription Subscribe(EventType e, const ListenerString& l);
    static void TriggerEvent(EventType e);
    static void TriggerEvent(EventType e, int param);
    static void TriggerEvent(EventType e, const std::string& param);

private:
    std::unique_ptr<std::map<std::string, GameEventNull>> dictNull_;
    std::unique_ptr<std::map<std::string, GameEventInt>> dictInt_;
    std::unique_ptr<std::map<std::string, GameEventString>> dictString_;
    static inline simit::Ref<EventManager> eventManager;
};

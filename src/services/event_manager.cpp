/*
 * Files each event under the text ToDescription gives for its EventType, in one of three maps
 * picked by the overload's argument type, so an int listener does not hear a string raise of the
 * same event. StartListening, Subscribe and TriggerEvent go through instance(), which has Init
 * make the maps before it hands out a newly found manager. StopListening and the end of a token
 * use only the manager already cached or remembered. The first listener of an event makes its map
 * entry; raising and removing look the key up without making one.
 */
#include "services/event_manager.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "services/enum_description.h"

// Gives the enumerator's name as its description, so that name is the map key. A value outside the
// enumeration gets the empty key.
std::string_view describe(EventType e) { return enumName(e); }

std::string_view enumName(EventType e) {
    switch (e) {
        case EventType::REWARD_VIDEO_WATCHED: return "REWARD_VIDEO_WATCHED";
        case EventType::UPDATE_REWARD_BUTTON: return "UPDATE_REWARD_BUTTON";
    }
    return "";
}

EventManager* EventManager::instance() {
    simit::Scene& scene = simit::scene();
    // The cache is the current engine's scene's manager; another engine's is looked for again.
    if (EventManager* m = eventManager.get(); m && &m->gameObject().scene() == &scene) return m;
    // Stored even when the search finds nothing, so a manager from another engine's scene does not
    // stay cached.
    eventManager = scene.findComponent<EventManager>();
    if (EventManager* m = eventManager.get()) {
        m->Init();
        return m;
    }
    simit::log::error("There needs to be one active EventManager on a scene object in your scene.");
    return nullptr;
}

// Makes only the maps that are missing. instance() calls this again whenever it has to look the
// manager up, and listeners registered earlier must survive that.
void EventManager::Init() {
    if (!dictNull_) dictNull_ = std::make_unique<std::map<std::string, GameEventNull>>();
    if (!dictInt_) dictInt_ = std::make_unique<std::map<std::string, GameEventInt>>();
    if (!dictString_) dictString_ = std::make_unique<std::map<std::string, GameEventString>>();
}

namespace {

template <typename Event, typename Listener>
void listen(std::map<std::string, Event>& dict, EventType e, const Listener& l) {
    // A new key makes its event on first use; it is never removed.
    dict[EnumsHelperExtension::ToDescription(e)].AddListener(l);
}

template <typename Event, typename Listener>
void unlisten(std::map<std::string, Event>& dict, EventType e, const Listener& l) {
    // Removes the first listener with the same identity; one added twice needs two calls.
    if (auto it = dict.find(EnumsHelperExtension::ToDescription(e)); it != dict.end()) it->second.RemoveListener(l);
}

template <typename Event, typename... Args>
void raise(std::map<std::string, Event>& dict, EventType e, Args&&... a) {
    // Invoke walks a copy of the list: if listener A removes B during the raise, B still runs this
    // time, and a listener added meanwhile first hears the next raise.
    if (auto it = dict.find(EnumsHelperExtension::ToDescription(e)); it != dict.end()) it->second.Invoke(a...);
}

}  // namespace

void EventManager::StartListening(EventType e, const ListenerNull& l) {
    if (auto* m = instance()) listen(*m->dictNull_, e, l);
}
void EventManager::StartListening(EventType e, const ListenerInt& l) {
    if (auto* m = instance()) listen(*m->dictInt_, e, l);
}
void EventManager::StartListening(EventType e, const ListenerString& l) {
    if (auto* m = instance()) listen(*m->dictString_, e, l);
}

// Stopping never looks the manager up: at shutdown it may already be gone.
void EventManager::StopListening(EventType e, const ListenerNull& l) {
    if (auto* m = eventManager.get()) unlisten(*m->dictNull_, e, l);
}
void EventManager::StopListening(EventType e, const ListenerInt& l) {
    if (auto* m = eventManager.get()) unlisten(*m->dictInt_, e, l);
}
void EventManager::StopListening(EventType e, const ListenerString& l) {
    if (auto* m = eventManager.get()) unlisten(*m->dictString_, e, l);
}

namespace {
// The token holds the manager weakly: a manager destroyed first (at the end of
// the game) leaves nothing to remove.
template <typename Event, typename Listener>
EventSubscription subscribe(EventManager* m, std::map<std::string, Event>* (EventManager::*dict)(), EventType e,
                            const Listener& l) {
    if (!m) return {};
    // `dict` is a pointer to the getter, not to a map, so the token can ask the live manager for
    // its map when it ends instead of keeping an address that could dangle.
    listen(*(m->*dict)(), e, l);
    return EventSubscription([manager = simit::Ref<EventManager>(m), dict, e, l] {
        if (EventManager* live = manager.get()) unlisten(*(live->*dict)(), e, l);
    });
}
}  // namespace

// A null from instance() passes straight into subscribe, which answers with an empty token.
EventSubscription EventManager::Subscribe(EventType e, const ListenerNull& l) {
    return subscribe(instance(), &EventManager::eventDictionaryNull, e, l);
}
EventSubscription EventManager::Subscribe(EventType e, const ListenerInt& l) {
    return subscribe(instance(), &EventManager::eventDictionaryInt, e, l);
}
EventSubscription EventManager::Subscribe(EventType e, const ListenerString& l) {
    return subscribe(instance(), &EventManager::eventDictionaryString, e, l);
}

void EventManager::TriggerEvent(EventType e) {
    if (auto* m = instance()) raise(*m->dictNull_, e);
}
void EventManager::TriggerEvent(EventType e, int param) {
    if (auto* m = instance()) raise(*m->dictInt_, e, param);
}
void EventManager::TriggerEvent(EventType e, const std::string& param) {
    if (auto* m = instance()) raise(*m->dictString_, e, param);
}

/*
 * Checks the event bus: listeners register under an event, and a raise calls those whose signature
 * matches its argument. The calls are static and reach the EventManager that the fixture places in
 * an assembled scene, while the tests also look into its dictionary through a direct pointer.
 * Registration is either manual, with StartListening and StopListening, or held by an
 * EventSubscription token that ends it. Some tests destroy the manager first, to pin down what
 * each call does and logs without one.
 */
#include "services/event_manager.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "services/enum_description.h"

namespace {

enum class Plain { First, Second };
// Stands for an enum without descriptions. It sits in the enum's own namespace, so
// argument-dependent lookup can find it from a template defined earlier.
std::string_view enumName(Plain p) { return p == Plain::First ? "First" : "Second"; }

struct Bus : ::testing::Test {
    simit::Engine engine;
    // Owned by the scene, so it dangles once a test has destroyed the object.
    EventManager* manager = nullptr;
    void SetUp() override {
        engine.assemble([&](simit::Scene& s) { manager = &s.createObject("events").addComponent<EventManager>(); });
    }
};

TEST(EnumDescription, DescriptionElseName) {
    EXPECT_EQ(EnumsHelperExtension::ToDescription(EventType::UPDATE_REWARD_BUTTON), "UPDATE_REWARD_BUTTON");
    EXPECT_EQ(EnumsHelperExtension::ToDescription(Plain::Second), "Second");
}

TEST_F(Bus, ARaiseBeforeAnyListenerIsNotRemembered) {
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    // A raise with no listeners does not even add an entry for the event.
    EXPECT_EQ(manager->eventDictionaryNull()->count("REWARD_VIDEO_WATCHED"), 0u);
    int calls = 0;
    EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED, EventManager::ListenerNull([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    EXPECT_EQ(calls, 1);
}

// One event name can have listeners of all three kinds at once; the argument of the raise decides
// which kind is called.
TEST_F(Bus, TheThreeFlavoursAreSeparate) {
    int none = 0, withInt = 0;
    std::string withString;
    EventManager::StartListening(EventType::UPDATE_REWARD_BUTTON, EventManager::ListenerNull([&] { ++none; }));
    EventManager::StartListening(EventType::UPDATE_REWARD_BUTTON, EventManager::ListenerInt([&](int v) { withInt = v; }));
    EventManager::StartListening(EventType::UPDATE_REWARD_BUTTON,
                                 EventManager::ListenerString([&](std::string v) { withString = v; }));
    EventManager::TriggerEvent(EventType::UPDATE_REWARD_BUTTON);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(withInt, 0);
    EventManager::TriggerEvent(EventType::UPDATE_REWARD_BUTTON, 5);
    // Still 1: a raise with an int does not also reach the listeners that take nothing.
    EXPECT_EQ(none, 1);
    EXPECT_EQ(withInt, 5);
    EventManager::TriggerEvent(EventType::UPDATE_REWARD_BUTTON, std::string("x"));
    EXPECT_EQ(withString, "x");
}

TEST_F(Bus, StopListeningRemovesThatListenerOnly) {
    int a = 0, b = 0;
    // Kept in variables because StopListening needs the listener itself, not just the event, to
    // know which one to remove.
    EventManager::ListenerNull la([&] { ++a; });
    EventManager::ListenerNull lb([&] { ++b; });
    EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED, la);
    EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED, lb);
    EventManager::StopListening(EventType::REWARD_VIDEO_WATCHED, la);
    EventManager::StopListening(EventType::UPDATE_REWARD_BUTTON, lb);  // no such entry: ignored
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(Bus, WithoutAManagerStopListeningMakesNoLookupAndOthersLogOnce) {
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);  // caches the manager
    engine.scene().destroy(manager->gameObject());
    // A frame of zero length lets the destroy complete without moving time on.
    engine.frame(0);
    simit::LogCapture log;
    EventManager::StopListening(EventType::REWARD_VIDEO_WATCHED, EventManager::ListenerNull([] {}));
    // Stopping without a manager has to stay quiet, since listeners may be torn down after it.
    EXPECT_EQ(log.count(simit::LogLevel::Error), 0u);
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    // The count covers the whole capture, so this single error comes from the raise.
    EXPECT_EQ(log.count(simit::LogLevel::Error), 1u);
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Error, "EventManager"));
}

}  // namespace

namespace subscriptions {

TEST_F(Bus, ASubscriptionListensUntilItsTokenEnds) {
    int calls = 0;
    {
        EventSubscription token =
            EventManager::Subscribe(EventType::REWARD_VIDEO_WATCHED, EventManager::ListenerNull([&] { ++calls; }));
        EXPECT_TRUE(token.active());
        EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
        // From here the old token is empty, and its destructor at the end of the block has nothing
        // left to remove.
        EventSubscription moved = std::move(token);  // the registration moves with the token
        EXPECT_FALSE(token.active());
        EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    }
    EventManager::TriggerEvent(EventType::REWARD_VIDEO_WATCHED);
    // One raise before the move and one after it; the third came after the block had ended the
    // registration.
    EXPECT_EQ(calls, 2);
    // at() would throw if the key were gone: the event's entry stays, with no listeners in it.
    EXPECT_EQ(manager->eventDictionaryNull()->at("REWARD_VIDEO_WATCHED").size(), 0u);
}

TEST_F(Bus, ResettingATokenStopsOnlyItsOwnListener) {
    int a = 0, b = 0;
    EventSubscription first = EventManager::Subscribe(EventType::UPDATE_REWARD_BUTTON, EventManager::ListenerInt([&](int v) { a += v; }));
    EventSubscription second = EventManager::Subscribe(EventType::UPDATE_REWARD_BUTTON, EventManager::ListenerInt([&](int v) { b += v; }));
    // Both listeners share an event and a signature, so only the token can tell them apart.
    first.reset();
    first.reset();  // twice is harmless
    EventManager::TriggerEvent(EventType::UPDATE_REWARD_BUTTON, 3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
}

TEST_F(Bus, ATokenThatOutlivesItsManagerEndsQuietly) {
    EventSubscription token = EventManager::Subscribe(EventType::REWARD_VIDEO_WATCHED, EventManager::ListenerNull([] {}));
    engine.scene().destroy(manager->gameObject());
    engine.frame(0);
    simit::LogCapture log;
    // Ending the token explicitly keeps its effect inside the log capture; its destructor later
    // finds it already ended.
    token.reset();
    EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace subscriptions

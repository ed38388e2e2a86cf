// The frame loop's hook order on a small fixture scene, deferred destroys and
// the weak references that read as empty afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/physics.h"

using namespace simit;

namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}

protected:
    void onCreate() override { g_events.push_back(name_ + ".create"); }
    void onFirstFrame() override { g_events.push_back(name_ + ".first"); }
    void onFrame() override { g_events.push_back(name_ + ".frame"); }
    void onPhysicsStep() override { g_events.push_back(name_ + ".step"); }
    void onDestroy() override { g_events.push_back(name_ + ".destroy"); }

private:
    std::string name_;
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    Engine engine{1};
};

TEST_F(Lifecycle, AssemblyDefersCreationThenEachFrameRunsInHouseOrder) {
    engine.assemble([](Scene& s) {
        s.createObject("a").addComponent<Recorder>("a");
        EXPECT_TRUE(g_events.empty()) << "creation waits for the whole scene";
        s.createObject("b").addComponent<Recorder>("b");
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "b.create"}));

    g_events.clear();
    engine.tweens().value(*engine.scene().objects()[0], 0, 1, 0, [](float) { g_events.push_back("tween"); });
    engine.frame(0.02f);  // a component steps only once it has started
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.first", "b.first", "a.frame", "b.frame", "tween"}));
    g_events.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.step", "b.step", "a.frame", "b.frame"}));
}

TEST_F(Lifecycle, ComponentAddedInPlayIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    engine.assemble([](Scene&) {});
    GameObject& o = engine.scene().createObject("late");
    o.addComponent<Recorder>("late");
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.create"}));
    engine.frame(0.01f);  // less than one physics step
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.create", "late.first", "late.frame"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoHooksAndFirstFrameWaitsForActivation) {
    engine.assemble([](Scene& s) {
        GameObject& o = s.createObject("sleeper");
        o.addComponent<Recorder>("s");
        o.setActive(false);
    });
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.create"}));
    engine.scene().objects()[0]->setActive(true);
    engine.frame(0.01f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.create", "s.first", "s.frame"}));
}

// Turns its object off during its per-frame hook.
class SwitchOff : public Component {
protected:
    void onFrame() override {
        g_events.push_back("off");
        gameObject().setActive(false);
    }
};

TEST_F(Lifecycle, HooksRunInObjectOrderWhereverAComponentIsAddedAndStopOnDeactivation) {
    engine.assemble([](Scene& s) {
        s.createObject("first").addComponent<Recorder>("first");
        s.createObject("second").addComponent<Recorder>("second");
    });
    engine.frame(0.01f);
    // A component added later to the older object still runs before the newer object's.
    GameObject& first = *engine.scene().objects()[0];
    first.addComponent<SwitchOff>();
    first.addComponent<Recorder>("first-late");
    engine.frame(0.01f);
    g_events.clear();
    first.setActive(true);
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"first.step", "first-late.step", "second.step", "first.frame",
                                                  "off", "second.frame"}))
        << "every started component steps; the frame stops at the object switched off";
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameWithChildrenAndEmptiesRefs) {
    engine.assemble([](Scene&) {});
    GameObject& parent = engine.scene().createObject("parent");
    GameObject& child = engine.scene().createObject("child", &parent.transform());
    child.addComponent<Recorder>("child");
    Ref<GameObject> p(&parent), c(&child);
    engine.frame(0.001f);
    engine.scene().destroy(parent);
    EXPECT_TRUE(p) << "still usable until the frame ends";
    g_events.clear();
    engine.frame(0.001f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"child.frame", "child.destroy"}));
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Lifecycle, TriggerEnterIsReportedOncePerMeeting) {
    struct Counter : Component {
        int enters = 0;
        void onTriggerEnter(Collider&) override { ++enters; }
    };
    engine.assemble([](Scene&) {});
    GameObject& a = engine.scene().createObject("a");
    a.addComponent<SphereCollider>().isTrigger = true;
    Counter& count = a.addComponent<Counter>();
    GameObject& b = engine.scene().createObject("b");
    b.addComponent<SphereCollider>();
    b.transform().setPosition({0.5f, 0, 0});
    engine.frame(0.04f);  // two steps, one meeting
    EXPECT_EQ(count.enters, 1);
    b.transform().setPosition({5, 0, 0});
    engine.frame(0.02f);
    b.transform().setPosition({0.5f, 0, 0});
    engine.frame(0.02f);
    EXPECT_EQ(count.enters, 2);
}

}  // namespace

// Engines ended in any order: the current one is always a live one, the last
// made of those left, and none once all have gone (a destroyed engine is
// never handed out).
TEST(EngineCurrent, AfterEnginesEndInAnyOrderTheCurrentIsTheLastMadeOfThoseLeft) {
    struct Case {
        const char* name;
        std::vector<int> endOrder;          // indexes of the three engines, in the order they are destroyed
        std::vector<int> currentAfterEach;  // index current after each, -1 for none
    };
    const Case cases[] = {
        {"last made first", {2, 1, 0}, {1, 0, -1}},
        {"first made first", {0, 1, 2}, {2, 2, -1}},
        {"middle, then last", {1, 2, 0}, {2, 0, -1}},
        {"first, then last", {0, 2, 1}, {2, 1, -1}},
    };
    ASSERT_EQ(Engine::current(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Engine> engines[3];
        for (auto& e : engines) e = std::make_unique<Engine>();
        EXPECT_EQ(Engine::current(), engines[2].get());
        for (std::size_t i = 0; i < c.endOrder.size(); ++i) {
            engines[c.endOrder[i]].reset();
            const int want = c.currentAfterEach[i];
            EXPECT_EQ(Engine::current(), want < 0 ? nullptr : engines[want].get()) << "after ending engine " << c.endOrder[i];
        }
    }
}

// Folders handed over while no engine exists are refused with an error line,
// not written through a missing engine; the next engine starts from the defaults.
TEST(EngineCurrent, FoldersSetWithNoEngineAreRefusedWithALogLine) {
    ASSERT_EQ(Engine::current(), nullptr);
    LogCapture log;
    paths::set({.data = "/nowhere/data"});
    EXPECT_TRUE(log.hasContaining(LogLevel::Error, "no engine"));
    Engine engine;
    EXPECT_EQ(paths::persistentData(), paths::Folders{}.data);
}

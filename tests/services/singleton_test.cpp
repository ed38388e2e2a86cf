/*
 * Tests how Singleton<T>::Instance() finds or makes its component: one already placed in the scene
 * is used, otherwise a named object that survives scene loads is created. The delicate part is the
 * creation hook, which may ask for the instance itself or be triggered early by another component,
 * and still has to run once.
 */
#include "services/singleton.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace singleton_test {

class Probe : public Singleton<Probe> {
public:
    Probe* seenDuringCreate = nullptr;
    int creates = 0;

protected:
    void onCreate() override {
        ++creates;
        // Works only if the instance is already findable when its hook runs; otherwise this call
        // would start making another.
        seenDuringCreate = &Probe::Instance();  // re-entrant access from the creation hook
    }
};

namespace inner {
// Has a further namespace level, to show that the object's name carries the full dotted path.
class Nested : public Singleton<Nested> {};
}  // namespace inner

TEST(Singleton, MakesANamedSurvivingObjectAndReturnsItFromItsOwnCreationHook) {
    simit::Engine engine;
    Probe& p = Probe::Instance();
    EXPECT_EQ(p.gameObject().name(), "singleton_test.Probe (Singleton)");
    EXPECT_TRUE(p.gameObject().survivesSceneLoad());
    EXPECT_EQ(p.seenDuringCreate, &p);
    EXPECT_EQ(p.creates, 1);
    EXPECT_EQ(&Probe::Instance(), &p);
    EXPECT_EQ(inner::Nested::Instance().gameObject().name(), "singleton_test.inner.Nested (Singleton)");

    // It keeps working after another scene is loaded.
    engine.scene().load([](simit::Scene& s) { s.createObject("other"); });
    EXPECT_EQ(&Probe::Instance(), &p);
}

TEST(Singleton, PrefersTheSceneInstanceAndMakesANewOneAfterADestroy) {
    simit::Engine engine;
    Probe* placed = nullptr;
    engine.assemble([&](simit::Scene& s) { placed = &s.createObject("placed").addComponent<Probe>(); });
    EXPECT_EQ(&Probe::Instance(), placed);

    // The frame that follows lets the destroy complete, so that Instance() no longer finds the
    // placed one.
    engine.scene().destroy(placed->gameObject());
    engine.frame(1.0f / 60);
    Probe& fresh = Probe::Instance();
    EXPECT_EQ(fresh.gameObject().name(), "singleton_test.Probe (Singleton)");
    EXPECT_TRUE(fresh.gameObject().survivesSceneLoad());
    // A count of 1 shows a new component, not the old one created again.
    EXPECT_EQ(fresh.creates, 1);
}

TEST(Singleton, AnInstanceAskedForDuringAssemblyIsCreatedBeforeItsTurn) {
    simit::Engine engine;
    struct Asker : simit::Component {
        int seenCreates = -1;
        // The asker comes first in the scene, so this runs before the probe's own turn.
        void onCreate() override { seenCreates = Probe::Instance().creates; }
    };
    Asker* asker = nullptr;
    Probe* probe = nullptr;
    engine.assemble([&](simit::Scene& s) {
        asker = &s.createObject("asker").addComponent<Asker>();
        probe = &s.createObject("probe").addComponent<Probe>();
    });
    // Already 1 when the asker looked: Instance() ran the probe's hook before returning it.
    EXPECT_EQ(asker->seenCreates, 1);
    EXPECT_EQ(probe->creates, 1);  // not created a second time in its own turn
    EXPECT_EQ(&Probe::Instance(), probe);
}

}  // namespace singleton_test

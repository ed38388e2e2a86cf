// Trigger reports in a scripted scene, against the list the engine reported
// when every pair test still placed both colliders through their parent
// chains: spheres and boxes, triggers and solids, moving, turning and scaled
// parents, a volume switched to trigger, objects deactivated, reparented and
// destroyed while the scene runs. Any change in which pairs meet, when, or in
// what order they are told shows up as a line that differs.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "platform/physics.h"

using namespace simit;

namespace {

std::ostringstream g_log;
int g_step = 0;

// Writes every trigger enter its object is told about (and has no other hook).
class EnterLog : public Component {
protected:
    void onTriggerEnter(Collider& other) override {
        g_log << g_step << ' ' << gameObject().name() << " <- " << other.gameObject().name() << '\n';
    }
};

struct Cast {
    GameObject* probe;
    GameObject* s1;
    GameObject* s2Holder;
    GameObject* s3;
    GameObject* arm;
    GameObject* crate;
    GameObject* gate;
    GameObject* slab;
};

// Moves the scene by the step count, before each physics step.
class Script : public Component {
public:
    explicit Script(Cast c) : c_(c) {}

protected:
    void onPhysicsStep() override {
        const int n = ++g_step;
        // The probe sweeps x back and forth between -6 and 6.
        const int phase = n % 240;
        const float x = -6.0f + 0.1f * static_cast<float>(phase < 120 ? phase : 240 - phase);
        c_.probe->transform().setPosition({x, 0.2f * std::sin(0.05f * static_cast<float>(n)), 0});
        c_.arm->transform().setLocalEulerAngles({0, 3.0f * static_cast<float>(n), 0});
        c_.gate->transform().setLocalEulerAngles({0, 0, 2.0f * static_cast<float>(n)});
        c_.slab->transform().setLocalPosition({4.5f, 2.5f * std::cos(0.04f * static_cast<float>(n)), 0});
        if (n == 150) c_.s1->getComponent<SphereCollider>()->isTrigger = true;
        if (n == 120) c_.s2Holder->setActive(false);
        if (n == 180) c_.s2Holder->setActive(true);
        if (n == 200) scene().destroy(*c_.crate);
        if (n == 220) c_.s3->transform().setParent(nullptr);
        if (n == 260) c_.s2Holder->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    }

private:
    Cast c_;
};

GameObject& withLog(GameObject& o) {
    o.addComponent<EnterLog>();
    return o;
}

SphereCollider& sphere(GameObject& o, float radius, bool trigger) {
    auto& s = o.addComponent<SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    return s;
}

BoxCollider& box(GameObject& o, Vector3 size, bool trigger) {
    auto& b = o.addComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

std::string playScript() {
    g_log.str({});
    g_step = 0;
    Engine engine(1);
    engine.assemble([](Scene& s) {
        Cast c{};
        c.probe = &withLog(s.createObject("probe"));
        sphere(*c.probe, 0.5f, true);
        box(*c.probe, {0.4f, 3.0f, 0.4f}, false);  // its own sphere and box never pair

        c.s1 = &withLog(s.createObject("s1"));
        c.s1->transform().setPosition({-3, 0, 0});
        sphere(*c.s1, 0.4f, false).center = {0, 0.3f, 0};

        c.s2Holder = &s.createObject("s2-holder");
        c.s2Holder->transform().setLocalScale({2, 2, 2});
        GameObject& s2 = withLog(s.createObject("s2", &c.s2Holder->transform()));
        s2.transform().setLocalPosition({0, 0.1f, 0});
        sphere(s2, 0.3f, false);  // radius 0.6 in the world

        c.arm = &s.createObject("arm");
        c.arm->transform().setPosition({2, 0, 0});
        c.s3 = &withLog(s.createObject("s3", &c.arm->transform()));
        c.s3->transform().setLocalPosition({1.2f, 0, 0});
        sphere(*c.s3, 0.35f, false);

        c.crate = &withLog(s.createObject("crate"));
        c.crate->transform().setPosition({-1.5f, 0, 0});
        c.crate->transform().setEulerAngles({0, 0, 45});
        box(*c.crate, {1, 2, 1}, false);
        sphere(s.createObject("crate-touch", &c.crate->transform()), 0.2f, false);  // two solids: never told

        c.gate = &withLog(s.createObject("gate"));
        c.gate->transform().setPosition({4.5f, 0, 0});
        box(*c.gate, {0.6f, 1.6f, 0.6f}, true);

        c.slab = &withLog(s.createObject("slab"));
        box(*c.slab, {1.2f, 0.3f, 1.2f}, false);

        s.createObject("script").addComponent<Script>(c);
    });
    for (int i = 0; i < 320; ++i) engine.frame(engine.time().fixedDeltaTime);
    return g_log.str();
}

// Recorded from the engine before world placement was kept between queries.
const char* const kRecorded = R"(0 probe <- s2
0 s2 <- probe
0 probe <- slab
0 slab <- probe
22 probe <- s1
22 s1 <- probe
30 probe <- crate
30 crate <- probe
32 gate <- slab
32 slab <- gate
39 probe <- crate-touch
50 probe <- s2
50 s2 <- probe
60 probe <- s3
60 s3 <- probe
98 probe <- gate
98 gate <- probe
98 probe <- gate
98 gate <- probe
108 gate <- slab
108 slab <- gate
110 probe <- slab
110 slab <- probe
122 probe <- gate
122 gate <- probe
125 probe <- gate
125 gate <- probe
167 probe <- s3
167 s3 <- probe
180 probe <- s2
180 s2 <- probe
182 probe <- crate
182 crate <- probe
187 gate <- slab
187 slab <- gate
189 probe <- crate-touch
203 probe <- s1
203 s1 <- probe
205 probe <- s1
205 s1 <- probe
262 probe <- s1
262 s1 <- probe
264 probe <- s1
264 s1 <- probe
265 gate <- slab
265 slab <- gate
294 probe <- s2
294 s2 <- probe
)";

TEST(PhysicsPairs, ScriptedSceneReportsTheRecordedEntersInOrder) {
    EXPECT_EQ(playScript(), kRecorded);
}

}  // namespace

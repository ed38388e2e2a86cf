// The tween behaviours the round relies on: killing without completing,
// zero durations, endless relative rotations and their restarts; how a
// sequence of tweens lays out its timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

using namespace simit;

namespace {

// Steps an engine by hand with engine.frame(dt) and compares transforms, an image's alpha,
// callback flags and the kill and count results with values worked out from the elapsed time. The
// fixture is built anew for each of its tests, so no tween carries over; the sequence tests make
// an engine of their own. Tweens are set up first and move only when a frame runs, so the order of
// create, kill, destroy and frame calls is what is being tested. Completion callbacks capture
// locals of the test by reference.
class Tweens : public ::testing::Test {
protected:
    Tweens() { engine.assemble([](Scene&) {}); }
    GameObject& object() { return engine.scene().createObject("o"); }
    float yaw(const Transform& t) const { return t.localEulerAngles().y; }
    Engine engine{1};
};

TEST_F(Tweens, KillStopsWhereItIsWithoutCompleting) {
    GameObject& o = object();
    bool completed = false;
    // Linear easing ties distance to time: half of the one second should give half of the 10
    // units, the 5 expected below.
    engine.tweens().move(o.transform(), {10, 0, 0}, 1).setEase(Ease::Linear).onComplete([&] { completed = true; });
    engine.frame(0.5f);
    EXPECT_EQ(engine.tweens().kill(o.transform()), 1);
    // A further second would carry a surviving tween past its end, so a stale position and an
    // unset flag both prove that it stopped.
    engine.frame(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-4f);
    EXPECT_EQ(engine.tweens().countFor(&o.transform()), 0);
}

TEST_F(Tweens, KillAfterCreationInTheSameFrameStillPreventsIt) {
    GameObject& o = object();
    bool completed = false;
    engine.tweens().scale(o.transform(), {3, 3, 3}, 0).onComplete([&] { completed = true; });
    // No frame may run before this kill: with a duration of zero, the first update would already
    // finish the scale.
    engine.tweens().kill(o.transform());
    engine.frame(0.1f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(o.transform().localScale(), Vector3(1));
}

TEST_F(Tweens, ZeroDurationReachesItsEndAndCompletesOnItsFirstUpdate) {
    GameObject& o = object();
    int completed = 0;
    engine.tweens().move(o.transform(), {1, 2, 3}, 0).onComplete([&] { ++completed; });
    engine.tweens().rotate(o.transform(), eulerDegrees(0, 0, 90), 0);
    engine.frame(0);  // even a frame that carries no time
    EXPECT_EQ(completed, 1);
    // The comparison is exact because a finished tween has to land on its end value, not merely
    // near it.
    EXPECT_EQ(o.transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(o.transform().eulerAngles().z, 90.0f, 1e-3f);
    engine.frame(0.1f);
    // The count stays at one after a second frame, so a finished tween is not completed again.
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, ZeroDelayAndDurationWithDelayWaitsForTheDelay) {
    GameObject& o = object();
    engine.tweens().move(o.transform(), {0, 0, 5}, 0).setDelay(0.5f);
    engine.frame(0.25f);
    EXPECT_EQ(o.transform().position().z, 0.0f);
    // 0.25 and 0.25 add up to exactly 0.5 in floating point, so this frame reaches the end of the
    // delay, and the jump to 5 happens within it.
    engine.frame(0.25f);
    EXPECT_EQ(o.transform().position().z, 5.0f);
}

TEST_F(Tweens, EndlessRelativeTurnKeepsTurningOncePerPeriod) {
    GameObject& o = object();
    engine.tweens().rotateBy(o.transform(), {0, 360, 0}, 1).setEase(Ease::Linear).setLoops(-1);
    engine.frame(0.25f);
    EXPECT_NEAR(yaw(o.transform()), 90.0f, 1e-2f);
    // Four more quarters bring the total to 1.25 s, or 450 degrees, which reads as 90 again.
    for (int i = 0; i < 4; ++i) engine.frame(0.25f);
    EXPECT_NEAR(yaw(o.transform()), 90.0f, 1e-2f) << "a full turn later, the same angle";
    EXPECT_EQ(engine.tweens().countFor(&o.transform()), 1);
}

TEST_F(Tweens, EndlessRelativeTurnOfZeroDurationNeitherHangsNorTurns) {
    GameObject& o = object();
    o.transform().setLocalEulerAngles({0, 30, 0});
    // A pass that takes no time can repeat without end inside a single update, so a loop that
    // works off the elapsed passes must not wait for time to run out.
    engine.tweens().rotateBy(o.transform(), {0, 360, 0}, 0).setEase(Ease::Linear).setLoops(-1);
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60);
    EXPECT_NEAR(yaw(o.transform()), 30.0f, 1e-2f);
    // The tween is still registered after ten frames: it stands still, but an endless one does not
    // finish by itself.
    EXPECT_EQ(engine.tweens().kill(o.transform()), 1);
}

TEST_F(Tweens, TweenDiesSilentlyWithItsTarget) {
    GameObject& o = object();
    bool completed = false;
    engine.tweens().move(o.transform(), {1, 0, 0}, 1).onComplete([&] { completed = true; });
    engine.scene().destroy(o);
    engine.frame(0);  // the object goes at the end of this frame
    // Two seconds exceed the tween's one, so the callback would have fired by now had the tween
    // outlived its object.
    engine.frame(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(Tweens, KillingAnObjectsTweensReachesItsTransformAndComponentsOnly) {
    GameObject& o = object();
    GameObject& other = object();
    Image& image = o.addComponent<Image>();
    int counter = 0;
    engine.tweens().move(o.transform(), {1, 0, 0}, 1);
    engine.tweens().fade(image, image.color, 0, 1);
    // This tween's target is the object itself, while the two above target its transform and its
    // image; one kill(o) has to find all three.
    engine.tweens().count(o, counter, 10, 1);
    engine.tweens().move(other.transform(), {1, 0, 0}, 1);

    EXPECT_EQ(engine.tweens().kill(o), 3) << "the transform's move, the image's fade, the object's counter";
    EXPECT_EQ(engine.tweens().countFor(&o.transform()), 0);
    EXPECT_EQ(engine.tweens().countFor(&image), 0);
    EXPECT_EQ(engine.tweens().countFor(&other.transform()), 1) << "another object's tweens run on";
    // The frame outlasts the one-second tweens, so the untouched counter and alpha show that they
    // were stopped rather than just uncounted.
    engine.frame(2);
    EXPECT_EQ(counter, 0);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
}

TEST(Sequences, AppendedTweensRunOneAfterAnotherAndJoinedOnesAlongside) {
    Engine engine{1};
    engine.assemble([](Scene&) {});
    GameObject& a = engine.scene().createObject("a");
    GameObject& b = engine.scene().createObject("b");
    std::vector<std::string> done;
    Sequence& seq = engine.tweens().sequence();
    seq.append(engine.tweens().moveX(a.transform(), 10, 1).setEase(Ease::Linear).onComplete([&] { done.push_back("a1"); }));
    // The joined tween starts together with the one appended before it: b runs from 0 to 0.5 s
    // while a1 runs from 0 to 1 s.
    seq.join(engine.tweens().moveX(b.transform(), 4, 0.5f).setEase(Ease::Linear).onComplete([&] { done.push_back("b"); }));
    // Starts at 1 s, when a1 ends. Its starting x must be taken then, not at creation: a is still
    // at 0 here, and a move from 0 to 0 could not pass through 5 at 1.5 s.
    seq.append(engine.tweens().moveX(a.transform(), 0, 1).setEase(Ease::Linear).onComplete([&] { done.push_back("a2"); }));
    seq.onComplete([&] { done.push_back("seq"); });

    struct Step {
        float dt;
        float ax, bx;
        // Cumulative and in order: the names of all callbacks fired so far, with the sequence's
        // own coming after that of its last part.
        std::vector<std::string> done;
    };
    const Step steps[] = {
        {0.25f, 2.5f, 2.0f, {}},
        {0.25f, 5.0f, 4.0f, {"b"}},
        {0.5f, 10.0f, 4.0f, {"b", "a1"}},
        {0.5f, 5.0f, 4.0f, {"b", "a1"}},
        {0.5f, 0.0f, 4.0f, {"b", "a1", "a2", "seq"}},
    };
    float t = 0;
    for (const Step& s : steps) {
        engine.frame(s.dt);
        t += s.dt;
        EXPECT_NEAR(a.transform().position().x, s.ax, 1e-3f) << "at " << t << " s";
        EXPECT_NEAR(b.transform().position().x, s.bx, 1e-3f) << "at " << t << " s";
        EXPECT_EQ(done, s.done) << "at " << t << " s";
    }
}

TEST(Sequences, AnEndlessSequenceStartsOverFromItsBeginningAndCompletesItsPartsEachPass) {
    Engine engine{1};
    engine.assemble([](Scene&) {});
    GameObject& a = engine.scene().createObject("a");
    int out = 0, back = 0;
    Sequence& seq = engine.tweens().sequence();
    seq.append(engine.tweens().moveX(a.transform(), 2, 0.5f).setEase(Ease::Linear).onComplete([&] { ++out; }));
    seq.append(engine.tweens().moveX(a.transform(), 0, 0.5f).setEase(Ease::Linear).onComplete([&] { ++back; }));
    // One pass lasts 1 s, half a second out to 2 and half a second back to 0.
    seq.setLoops(-1);
    for (int pass = 0; pass < 3; ++pass) {
        engine.frame(0.25f);
        EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-3f) << "pass " << pass;
        engine.frame(0.25f);
        EXPECT_NEAR(a.transform().position().x, 2.0f, 1e-3f) << "pass " << pass;
        engine.frame(0.5f);
        EXPECT_NEAR(a.transform().position().x, 0.0f, 1e-3f) << "pass " << pass;
    }
    EXPECT_EQ(out, 3);
    EXPECT_EQ(back, 3);
    // Frames that step over a pass's end still complete both parts of that pass.
    for (int i = 0; i < 5; ++i) engine.frame(0.4f);  // 2 s: two more passes
    // The 0.4 s frames run from 3 s to 5 s. The one from 3.8 to 4.2 crosses the pass's end at 4 s,
    // so it has to complete the way back and begin the next way out.
    EXPECT_EQ(out, 5);
    EXPECT_EQ(back, 5);
}

}  // namespace

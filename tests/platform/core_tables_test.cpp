// The engine core's small pieces on their own, each as a table: the easing
// curves, Euler angles and their round trip, when routines resume, how a
// sequence of tweens lays out its timeline, and the phases of touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ease.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"

using namespace simit;

namespace {

TEST(Easing, EachCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    struct Case {
        Ease ease;
        const char* name;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", 0.25f, 0.25f},
        {Ease::Linear, "Linear", 0.5f, 0.5f},
        {Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
        {Ease::OutQuad, "OutQuad", 0.25f, 0.4375f},
        {Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
        {Ease::InQuad, "InQuad", 0.5f, 0.25f},
        {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
        {Ease::InOutQuad, "InOutQuad", 0.75f, 0.875f},
        // InBack first pulls back below zero (overshoot 1.70158).
        {Ease::InBack, "InBack", 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.ease, 0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(ease(c.ease, 1.0f), 1.0f, 1e-6f) << c.name;
        EXPECT_NEAR(ease(c.ease, c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
    }
}

// Where a rotation sends a direction.
Vector3 turn(const Quaternion& q, Vector3 v) { return q * v; }
// The tolerance is an absolute distance in the unit of the vectors, so a caller comparing angles
// in degrees passes a wider one than the default, which suits unit directions.
bool near(Vector3 a, Vector3 b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }
// Two quaternions for the same rotation (q and -q are one rotation).
bool sameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// The single-axis rows fix the sign of each turn, the two-axis rows fix the order. For {90, 90, 0}
// the x turn leaves +x alone and the y turn sends it to -z; with y first, +x would go to -z and
// the x turn would then lift it to +y, so a swapped order fails the row.
TEST(EulerAngles, ZThenXThenYAboutTheWorldAxes) {
    struct Case {
        Vector3 euler;
        Vector3 from, to;
    };
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},        // a yaw turns +z toward +x (the table's angle)
        {{90, 0, 0}, kForward, {0, -1, 0}},    // a pitch tips forward down
        {{0, 0, 90}, kRight, kUp},             // a roll lifts +x
        {{90, 90, 0}, kRight, {0, 0, -1}},     // x first (leaves +x), then y
        {{0, 90, 90}, kRight, {0, 1, 0}},      // z first (+x to +y), then y (leaves +y)
        {{90, 0, 90}, kRight, {0, 0, 1}},      // z (+x to +y), then x (+y to +z)
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(turn(eulerDegrees(c.euler), c.from), c.to))
            << "(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

// Rotations are compared, not angles, because different triples can name the same rotation: {120,
// 60, 200} turns things exactly as {60, 240, 20} does. The range is half open, so a full turn has
// to come back as 0, and an input such as -45 cannot come back unchanged.
TEST(EulerAngles, RoundTripGivesTheSameRotationWithAnglesInRange) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},   {-45, 0, 0},  {0, 270, 0},  {0, 0, -120},
                             {89, 10, 0},   {-89.5f, 0, 5}, {180, 0, 0},  {30, 359, 1}, {45, 45, 45},
                             {0, 720, 0},   {120, 60, 200}, {-30, -60, -90}};
    for (const Vector3& e : cases) {
        const Quaternion q = eulerDegrees(e);
        const Vector3 back = toEulerDegrees(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << e.x << " " << e.y << " " << e.z;
            EXPECT_LT(back[i], 360.0f) << e.x << " " << e.y << " " << e.z;
        }
        EXPECT_TRUE(sameRotation(eulerDegrees(back), q)) << e.x << " " << e.y << " " << e.z;
    }
    // A plain yaw comes back as itself.
    EXPECT_TRUE(near(toEulerDegrees(eulerDegrees(0, 250, 0)), {0, 250, 0}, 1e-2f));
}

// --- routines -------------------------------------------------------------------------

struct Owner : Component {};

// Writes `tag` and the frame number after each resumption.
Routine waits(std::vector<std::string>* out, const int* frame, float seconds) {
    // The coroutine keeps copies of the two pointers, so the list and the counter must outlive it.
    // The counter is read after the wait, which makes the text name the frame of the resumption,
    // not that of the start.
    co_await wait(seconds);
    out->push_back("wait " + std::to_string(*frame));
}
Routine nextFrames(std::vector<std::string>* out, const int* frame) {
    // This line comes before the first suspension, so it shows that starting a routine already
    // runs it up to its first co_await.
    out->push_back("start " + std::to_string(*frame));
    co_await nextFrame();
    out->push_back("next " + std::to_string(*frame));
    co_await nextFrame();
    out->push_back("next " + std::to_string(*frame));
}
Routine endsOfFrame(std::vector<std::string>* out, const int* frame) {
    co_await endOfFrame();
    out->push_back("end " + std::to_string(*frame));
}
Routine awaits(std::vector<std::string>* out, const int* frame, Pending<int> reply) {
    // The parameter is a copy of the test's Pending, yet it sees the value completed through the
    // test's own handle: copies refer to one shared result.
    const int v = co_await reply;
    out->push_back("reply " + std::to_string(v) + " " + std::to_string(*frame));
}

class Routines : public ::testing::Test {
protected:
    // The component belongs to the engine's scene; the fixture keeps a plain pointer to it as the
    // owner under which the tests start their routines.
    Routines() {
        engine.assemble([this](Scene& s) { owner = &s.createObject("owner").addComponent<Owner>(); });
    }
    // Frames of `dt`, numbered from 1; a per-frame marker shows where a resumption fell.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // The count goes up before the engine runs, so a routine resumed inside this frame
            // reads this frame's number. Counting afterwards would make each expectation one too
            // low.
            ++frame;
            engine.frame(dt);
        }
    }
    Engine engine{1};
    Owner* owner = nullptr;
    std::vector<std::string> out;
    int frame = 0;
};

TEST_F(Routines, WaitsResumeInTheFirstFrameAtLeastThatMuchLater) {
    struct Case {
        float seconds, dt;
        int expectedFrame;
    };
    // With frames of 0.2 s the elapsed time is 0.2, 0.4, 0.6, so half a second is over in frame 3.
    // With 0.25 s it is reached exactly in frame 2, which counts. A wait of zero still takes until
    // the next frame, and sixty frames of 1/60 s must make a full second in spite of float
    // rounding.
    for (const Case c : {Case{0.5f, 0.2f, 3}, Case{0.5f, 0.25f, 2}, Case{0.0f, 0.1f, 1}, Case{1.0f, 1.0f / 60, 60}}) {
        out.clear();
        // The frame counter runs on from case to case, so the expectation is relative to the
        // start. The first case runs five frames, and the second therefore expects its resumption
        // in frame 5 + 2 = 7.
        const int startFrame = frame;
        startRoutine(*owner, waits(&out, &frame, c.seconds));
        EXPECT_TRUE(out.empty()) << "a wait never ends at once";
        // The two extra frames show that the routine resumes once and does not come round again.
        frames(c.expectedFrame + 2, c.dt);
        ASSERT_EQ(out.size(), 1u) << c.seconds << " s in frames of " << c.dt;
        EXPECT_EQ(out[0], "wait " + std::to_string(startFrame + c.expectedFrame)) << c.seconds << " / " << c.dt;
    }
}

TEST_F(Routines, ARoutineRunsAtOnceThenOnceAFrameAndEndOfFrameAfterTheFrame) {
    startRoutine(*owner, nextFrames(&out, &frame));
    startRoutine(*owner, endsOfFrame(&out, &frame));
    EXPECT_EQ(out, (std::vector<std::string>{"start 0"}));
    // In frame 1 the per-frame routine resumes before the end-of-frame one, although both were
    // started before it. Frame 2 finishes the first routine, and frame 3 shows that neither runs
    // again.
    frames(3, 0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"start 0", "next 1", "end 1", "next 2"}));
}

TEST_F(Routines, APendingValueResumesItsRoutineInTheStepAfterItArrives) {
    Pending<int> reply;
    startRoutine(*owner, awaits(&out, &frame, reply));
    frames(2, 0.1f);
    EXPECT_TRUE(out.empty());
    // The value arrives between frames 2 and 3. Completing it does not run the routine on the
    // spot; the routine resumes in frame 3, and frame 4 adds nothing.
    reply.completer().complete(42);
    reply.completer().complete(7);  // a second completion is ignored
    frames(2, 0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"reply 42 3"}));
}

TEST_F(Routines, AnOwnersRoutinesAreDroppedWithItOrWhenStopped) {
    struct Case {
        const char* how;
        bool destroy;
    };
    for (const Case c : {Case{"stopAll", false}, Case{"destroy", true}}) {
        Owner* o = &engine.scene().createObject(c.how).addComponent<Owner>();
        out.clear();
        // Both waits of 0.15 s fall due in the second frame of 0.1 s and write the same text, so
        // the number of lines is the evidence: one if just this owner's routine was dropped, two
        // if it lived on, none if the other owner's went too.
        startRoutine(*o, waits(&out, &frame, 0.15f));
        startRoutine(*owner, waits(&out, &frame, 0.15f));  // another owner's routine goes on
        // Destroying the object ends its component as well, so `o` must not be used after this
        // branch.
        if (c.destroy)
            engine.scene().destroy(o->gameObject());
        else
            engine.routines().stopAll(*o);
        frames(3, 0.1f);
        EXPECT_EQ(out.size(), 1u) << c.how;
    }
}

// --- sequences ------------------------------------------------------------------------

TEST(Sequences, AppendedTweensRunOneAfterAnotherAndJoinedOnesAlongside) {
    Engine engine{1};
    engine.assemble([](Scene&) {});
    GameObject& a = engine.scene().createObject("a");
    GameObject& b = engine.scene().createObject("b");
    std::vector<std::string> done;
    Sequence& seq = engine.tweens().sequence();
    // The timeline is a to 10 over 0 to 1 s, b to 4 over 0 to 0.5 s, then a back to 0 over 1 to 2
    // s. A joined tween starts with the last appended one, and the next append waits for the
    // longer of the two.
    seq.append(engine.tweens().moveX(a.transform(), 10, 1).setEase(Ease::Linear).onComplete([&] { done.push_back("a1"); }));
    seq.join(engine.tweens().moveX(b.transform(), 4, 0.5f).setEase(Ease::Linear).onComplete([&] { done.push_back("b"); }));
    // This tween is created while a is still at 0 but has to start from 10, where the first leaves
    // it. A start taken at creation would give 0 at 1.5 s instead of the expected 5.
    seq.append(engine.tweens().moveX(a.transform(), 0, 1).setEase(Ease::Linear).onComplete([&] { done.push_back("a2"); }));
    seq.onComplete([&] { done.push_back("seq"); });

    struct Step {
        float dt;
        float ax, bx;
        // The list is never cleared between steps, so each row holds the completions so far, in
        // order. The last row also fixes that the final part completes before the sequence itself.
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
    // A negative count means the sequence has no last pass.
    seq.setLoops(-1);
    // The three frames add up to one second, exactly one pass, so each pass starts at x = 0 on a
    // frame boundary and can be checked against the same positions.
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
    // The frames end at 0.4, 0.8, 1.2, 1.6 and 2.0 s. The third one steps over the end of a pass
    // at 1.0 s, so it has to complete the way back and carry the remaining 0.2 s into the next
    // pass.
    EXPECT_EQ(out, 5);
    EXPECT_EQ(back, 5);
}

}  // namespace

// --- touches ----------------------------------------------------------------------------

namespace input_table {

using P = TouchPhase;
// One frame: raw events from a backend, then the touches the frame sees (finger, phase).
struct Frame {
    std::function<void(Input&)> events;
    std::vector<std::pair<int, TouchPhase>> expected;
};

std::vector<std::pair<int, TouchPhase>> seen(const Input& in) {
    std::vector<std::pair<int, TouchPhase>> out;
    for (const Touch& t : in.touches()) out.emplace_back(t.fingerId, t.phase);
    return out;
}

TEST(TouchPhases, RawEventsBecomeOneFramesPhases) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // A frame without events still changes phases: a finger that began becomes stationary, and an
    // ended or cancelled one leaves the list.
    const auto none = [](Input&) {};
    const std::vector<Case> cases = {
        {"a held finger that moves, then lifts",
         {{[](Input& in) { in.press(0, {10, 10}); }, {{0, P::Began}}},
          {none, {{0, P::Stationary}}},
          {[](Input& in) { in.move(0, {12, 10}); }, {{0, P::Moved}}},
          {none, {{0, P::Stationary}}},
          {[](Input& in) { in.release(0, {12, 10}); }, {{0, P::Ended}}},
          {none, {}}}},
        {"a press and release between two frames is still a whole tap",
         {{[](Input& in) { in.tap({5, 5}); }, {{0, P::Began}}}, {none, {{0, P::Ended}}}, {none, {}}}},
        {"two fingers, one moving",
         {{[](Input& in) {
               in.press(0, {1, 1});
               in.press(1, {50, 50});
           },
           {{0, P::Began}, {1, P::Began}}},
          {[](Input& in) { in.move(1, {60, 50}); }, {{0, P::Stationary}, {1, P::Moved}}},
          {[](Input& in) { in.release(0); }, {{0, P::Ended}, {1, P::Stationary}}},
          {none, {{1, P::Stationary}}}}},
        {"the system takes every finger away",
         {{[](Input& in) {
               in.press(0, {1, 1});
               in.press(2, {3, 3});
           },
           {{0, P::Began}, {2, P::Began}}},
          {[](Input& in) { in.cancelAll(); }, {{0, P::Cancelled}, {2, P::Cancelled}}},
          {none, {}}}},
        {"a move to the same point is no move",
         {{[](Input& in) { in.press(0, {10, 10}); }, {{0, P::Began}}},
          {[](Input& in) { in.move(0, {10, 10}); }, {{0, P::Stationary}}}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new Input because some end with a finger still down, which would
        // otherwise show up in the next case.
        Input in;
        int n = 0;
        for (const Frame& f : c.frames) {
            // Events come first, then gather turns what has piled up since the last call into this
            // frame's touches. Reading the touches before gather would show the previous frame.
            f.events(in);
            in.gather();
            auto got = seen(in);
            // Sorting by finger id keeps this table independent of the listing order, which has a
            // test of its own. Expected rows must therefore be written in ascending id.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, f.expected) << c.name << ", frame " << n;
            ++n;
        }
    }
}

// Touch 0 is the finger down longest: a finger that joins a held one comes after it, whichever
// id either has, and says it joined another (a second finger never counts as the first touch).
TEST(TouchPhases, FingersAreListedInTheOrderTheyWentDownAndAJoinerKnowsIt) {
    struct Case {
        const char* name;
        int first, second;
        bool sameFrame;
    };
    const std::vector<Case> cases = {
        {"a low id, then a higher one", 0, 2001, false},
        {"a high id, then a lower one", 2001, 0, false},
        {"two at once: the first reported comes first, neither joined", 2001, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.press(c.first, {1, 1});
        // Gathering here puts the first press in an earlier frame, so the second finger joins one
        // already held. Without it both presses fall in the same frame.
        if (!c.sameFrame) {
            in.gather();
            EXPECT_FALSE(in.othersHeld(c.first));
        }
        in.press(c.second, {50, 50});
        in.gather();
        ASSERT_EQ(in.touchCount(), 2);
        EXPECT_EQ(in.touch(0).fingerId, c.first);
        EXPECT_EQ(in.touch(1).fingerId, c.second);
        EXPECT_EQ(in.touch(1).phase, P::Began);
        // The answer is not symmetric: a finger that joined a held one says so, while the first
        // one still answers false with two fingers down.
        EXPECT_EQ(in.othersHeld(c.second), !c.sameFrame);
        EXPECT_FALSE(in.othersHeld(c.first));
        // The first lifts: its ended touch keeps its place for that frame, then the other is touch 0.
        in.release(c.first);
        in.gather();
        ASSERT_EQ(in.touchCount(), 2);
        EXPECT_EQ(in.touch(0).fingerId, c.first);
        EXPECT_EQ(in.touch(0).phase, P::Ended);
        in.gather();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touch(0).fingerId, c.second);
        // Once the first finger has gone the second answers false, even in the rows where it
        // answered true on joining.
        EXPECT_FALSE(in.othersHeld(c.second));
    }
}

TEST(TouchPhases, AMoveCarriesItsDeltaInPixels) {
    Input in;
    in.press(0, {10, 10});
    in.gather();
    in.move(0, {13, 6});
    // Two moves in one frame add up: the delta runs from the last gathered position, (10, 10) to
    // (15, 4), which is (5, -6). Measured from the move before it, it would be just (2, -2).
    in.move(0, {15, 4});
    in.gather();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, Vector2(15, 4));
    EXPECT_EQ(in.touch(0).deltaPosition, Vector2(5, -6));
}

}  // namespace input_table

// When routines resume: waits, next frames, ends of frame and pending values, and
// how an owner's routines end with it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

using namespace simit;

namespace {

// Has no behaviour of its own; it gives the routines a component to belong to.
struct Owner : Component {};

// Writes `tag` and the frame number after each resumption.
Routine waits(std::vector<std::string>* out, const int* frame, float seconds) {
    // The frame number is read through a pointer after the wait, so what is written is the frame
    // of the resumption, not that of the start.
    co_await wait(seconds);
    out->push_back("wait " + std::to_string(*frame));
}
Routine nextFrames(std::vector<std::string>* out, const int* frame) {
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
    const int v = co_await reply;
    out->push_back("reply " + std::to_string(v) + " " + std::to_string(*frame));
}

class Routines : public ::testing::Test {
protected:
    Routines() {
        engine.assemble([this](Scene& s) { owner = &s.createObject("owner").addComponent<Owner>(); });
    }
    // Frames of `dt`, numbered from 1; a per-frame marker shows where a resumption fell.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a routine resumed inside it reads that frame's own
            // number; 0 means no frame has run yet.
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
    // 0.5 s in steps of 0.2 s is reached at 0.6, in frame 3; a wait of 0 still takes one frame;
    // sixty steps of 1/60 s must make a full second despite float rounding.
    for (const Case c : {Case{0.5f, 0.2f, 3}, Case{0.5f, 0.25f, 2}, Case{0.0f, 0.1f, 1}, Case{1.0f, 1.0f / 60, 60}}) {
        out.clear();
        // The counter runs on from case to case: the first leaves 5 frames behind, so the second
        // expects "wait 7".
        const int startFrame = frame;
        startRoutine(*owner, waits(&out, &frame, c.seconds));
        EXPECT_TRUE(out.empty()) << "a wait never ends at once";
        // Two frames more than needed, so that a second resumption would show as a second entry.
        frames(c.expectedFrame + 2, c.dt);
        ASSERT_EQ(out.size(), 1u) << c.seconds << " s in frames of " << c.dt;
        EXPECT_EQ(out[0], "wait " + std::to_string(startFrame + c.expectedFrame)) << c.seconds << " / " << c.dt;
    }
}

TEST_F(Routines, ARoutineRunsAtOnceThenOnceAFrameAndEndOfFrameAfterTheFrame) {
    startRoutine(*owner, nextFrames(&out, &frame));
    startRoutine(*owner, endsOfFrame(&out, &frame));
    EXPECT_EQ(out, (std::vector<std::string>{"start 0"}));
    frames(3, 0.1f);
    // Both routines are over by frame 2, so the third frame adds nothing.
    EXPECT_EQ(out, (std::vector<std::string>{"start 0", "next 1", "end 1", "next 2"}));
}

TEST_F(Routines, APendingValueResumesItsRoutineInTheStepAfterItArrives) {
    Pending<int> reply;
    startRoutine(*owner, awaits(&out, &frame, reply));
    frames(2, 0.1f);
    EXPECT_TRUE(out.empty());
    // The routine's copy shares its state with this one. Completing it resumes nothing on the
    // spot: two frames are done, so the reply is read in frame 3.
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
        startRoutine(*o, waits(&out, &frame, 0.15f));
        startRoutine(*owner, waits(&out, &frame, 0.15f));  // another owner's routine goes on
        if (c.destroy)
            engine.scene().destroy(o->gameObject());
        else
            engine.routines().stopAll(*o);
        frames(3, 0.1f);
        // Both routines would write the same text, so it is the count that shows one was dropped
        // and the other ran on.
        EXPECT_EQ(out.size(), 1u) << c.how;
    }
}

}  // namespace

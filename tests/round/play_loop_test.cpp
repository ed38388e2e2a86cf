// The play loop of one swing on the real round objects: the swing, the tap,
// the leap, the catch, the fork's hunt, and the session's loss path.
#include <cmath>

#include "round_fixture.h"

using namespace simit;
using round_test::kFrame;
using round_test::near;
using State = GameController::GameState;

namespace {

// Drives the real round objects frame by frame and checks state, positions, sounds, score and
// saved record after a known number of 1/60 s frames. A case starts with startRun, lets tapWhen
// choose the tap's frame by how far the coming leap would pass from the treat (under 0.3 to catch,
// over 2.6 to miss), and then counts frames or waits with runUntil. The fork stays away in a run's
// first swing, so the fork cases start a second one through GameControllerTestAccess. Swing and
// fork lengths follow gameData.timeAction, so their frame counts are worked out from it.
class PlayLoop : public round_test::RoundFixture {};

TEST(GameDataTiming, TimeActionFallsFromTheBaseTowardItsFloor) {
    struct Case {
        int round;
        float expected;
        float tolerance;
    };
    // A tolerance of 0 demands the exact float for round 0, while the later rounds may differ by
    // 1e-4.
    for (const Case c : {Case{0, 0.2125f, 0.0f}, Case{10, 0.1665f, 1e-4f}, Case{100, 0.0974f, 1e-4f}}) {
        GameData d;
        // The bound is inclusive because round 0 already takes one update: round 10 is checked
        // after 11 calls, round 100 after 101.
        for (int i = 0; i <= c.round; ++i) d.UpdateTimeAction();
        EXPECT_NEAR(d.timeAction, c.expected, c.tolerance) << "ROUND " << c.round;
        // The comparison is strict, so even after 101 updates the time may near 0.35 of the base
        // but must not reach it.
        EXPECT_GT(d.timeAction, 0.35f * GameData::SWING_TIME_BASE);
    }
}

TEST_F(PlayLoop, SwingStartsAtTheBaseGrowsFirstAndSpansAQuarterTurnEachWay) {
    startRun();
    ASSERT_EQ(gc->gameState, State::Swinging);
    const float ta = gc->gameData.timeAction;
    EXPECT_FLOAT_EQ(ta, 0.2125f);
    EXPECT_EQ(gc->gameData.elapsedTime, 0.0f);

    frames(1);
    EXPECT_GT(gc->gameData.directionDelta, 0.0f);
    // Starting values inside the swing's range, so the first larger and smaller deltas replace
    // them.
    float lo = 1, hi = -1;
    const int period = static_cast<int>(std::lround(8 * ta / kFrame));  // 1.7 s = 102 frames
    // Counting from 1 makes up for the frame already run above: 1 + 101 frames complete the 102 of
    // one period. The peaks fall at 25.5 and 76.5 frames, between two steps, so the sampled
    // extremes stay slightly short of the full angle and need the 1e-3 tolerance.
    for (int i = 1; i < period; ++i) {
        frames(1);
        lo = std::min(lo, gc->gameData.directionDelta);
        hi = std::max(hi, gc->gameData.directionDelta);
        // The moving bagel must keep its radius of 10 around the waiting one in every frame,
        // whatever the angle.
        EXPECT_NEAR(glm::distance(active().transform().position(), gc->gameData.posSimitWaiting), 10.0f, 1e-3f);
    }
    EXPECT_NEAR(hi, GameData::SWING_ROTATION_AMOUNT, 1e-3f);
    EXPECT_NEAR(lo, -GameData::SWING_ROTATION_AMOUNT, 1e-3f);
    EXPECT_NEAR(gc->gameData.directionDelta, 0.0f, 1e-3f) << "one period after the start it is back at the base";
}

TEST_F(PlayLoop, TapThroughTheTreatScoresSwapsRolesAndStartsAFasterSwing) {
    startRun();
    // Kept as a pointer because the roles swap on landing: active() then returns the other bagel,
    // and this one is found through waiting().
    AgentSimit* leaper = &active();
    const int slot = gc->gameData.indexActiveSimit;
    ASSERT_TRUE(tapWhen([](float miss) { return miss < 0.3f; }));
    EXPECT_EQ(plays("Sounds/tap"), 1);
    // The leap goes to the bagel's position mirrored through the waiting bagel.
    const GameData& d = gc->gameData;
    // Taken as a value while the leap is still under way. The landing moves posSimitWaiting to
    // this very point, so the same expression would give another result afterwards.
    const Vector3 target = 2.0f * d.posSimitWaiting - d.CirclePoint(d.directionRadian + d.directionDelta);

    // The leap lasts 0.75 s, or 45 frames, so 60 leave a margin.
    ASSERT_TRUE(runUntil(State::Swinging, 60));
    EXPECT_TRUE(near(leaper->transform().position(), target));
    EXPECT_TRUE(near(gc->gameData.posSimitWaiting, target));
    EXPECT_EQ(gc->gameData.indexActiveSimit, 1 - slot);
    EXPECT_EQ(&waiting(), leaper);
    EXPECT_LT(gc->gameData.timeAction, 0.2125f);
    EXPECT_EQ(plays("Sounds/collect"), 1);
    // The sound is already counted at the landing, but the point comes half a second after
    // contact, so the score and its label are read only after 30 more frames.
    frames(30);
    EXPECT_EQ(gc->gameData.SCORE, 1);
    EXPECT_EQ(gc->textScore->text, "1");
}

TEST_F(PlayLoop, CatchAddsItsPointHalfASecondAfterContact) {
    startRun();
    ASSERT_TRUE(tapWhen([](float miss) { return miss < 0.3f; }));
    int contactFrame = -1;
    for (int i = 0; i < 60 && contactFrame < 0; ++i) {
        frames(1);
        // Either the caught flag or the next swing ends the search. If neither shows up within 60
        // frames the value stays -1 and the assertion below stops the test before it counts from a
        // meaningless frame.
        if (gc->userCollectedItem() || gc->gameState == State::Swinging) contactFrame = i;
    }
    ASSERT_GE(contactFrame, 0);
    // The score is read twice, 26 and 30 frames after the contact was noticed, which pins the
    // delay from both sides: a point added at once fails the first check, a late one the second.
    frames(26);
    EXPECT_EQ(gc->gameData.SCORE, 0) << "0.45 s after contact";
    frames(4);
    EXPECT_EQ(gc->gameData.SCORE, 1) << "0.5 s after contact";
}

TEST_F(PlayLoop, TapTimedToMissPlaysFailLeavesMovingAndSavesTheRun) {
    // A record from earlier runs: the lost run's 0 must replace the last score, on disk too.
    auto& rec = GameProgress::Instance().data;
    rec.scoreLast = 6;
    rec.scoreBest = 9;
    rec.scoreTotal = 40;
    // Puts 6, 9 and 40 on disk before the run, so the 0, 9, 40 read back later can only come from
    // a save made by the loss.
    GameProgress::Instance().Save();
    startRun();
    ASSERT_TRUE(tapWhen([](float miss) { return miss > 2.6f; }));
    // Read after the tap and before the leap ends, to show that the miss itself does not move the
    // treat.
    const Vector3 treatAt = treat()->transform().position();
    frames(50);  // the leap (0.75 s) is over
    EXPECT_EQ(plays("Sounds/fail"), 1);
    EXPECT_EQ(gc->gameState, State::Moving);
    EXPECT_TRUE(near(treat()->transform().position(), treatAt)) << "the treat stays where it lies";
    EXPECT_EQ(rec.scoreLast, 0);
    const auto saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(*saved.scores, (progress_codec::Scores{0, 9, 40})) << "the lost run is saved at once";
    // No rewarded video: back to the menu once the cover is black.
    EXPECT_TRUE(runUntil(State::Menu, 70));
}

TEST_F(PlayLoop, HeldFingerStartsTheNextLeapInTheFirstFrameOfTheNextSwing) {
    startRun();
    frames(30);
    // Put the treat on the line of a leap started now, then hold the finger down.
    const GameData& d = gc->gameData;
    // The point for the coming frame, not the present one, because the swing takes one more step
    // before the tap is handled. The finger must therefore go down in the very next frame.
    const Vector3 from = nextSwingPoint();
    // A tween still running on the treat would overwrite the position set below.
    tweens().kill(treat()->transform());
    // Halfway between the waiting bagel and the landing point: with a radius of 10 the treat lies
    // 5 units past the waiting bagel, so the leap surely crosses it.
    treat()->transform().setPosition(d.posSimitWaiting + (d.posSimitWaiting - from) * 0.5f);
    engine->input().press(0, {10, 10});
    frames(1);
    ASSERT_EQ(gc->gameState, State::Moving);
    ASSERT_TRUE(runUntil(State::Swinging, 60));
    frames(1);
    EXPECT_EQ(gc->gameState, State::Moving);
    // One frame of elapsed time shows that the new swing took a single step before the held
    // finger, never released, ended it.
    EXPECT_NEAR(gc->gameData.elapsedTime, kFrame, 1e-6f);
    EXPECT_EQ(tweens().countFor(&active().transform()), 1) << "the new leap";
}

TEST_F(PlayLoop, SeveralFingersInOneFrameMakeOneTap) {
    startRun();
    frames(30);
    for (int f = 0; f < 3; ++f) engine->input().press(f, {10.0f * f, 10});
    frames(1);
    EXPECT_EQ(gc->gameState, State::Moving);
    EXPECT_EQ(plays("Sounds/tap"), 1);
    EXPECT_EQ(tweens().countFor(&active().transform()), 1) << "one leap tween";
}

// A swing that sends the fork: the second of a run.
class ForkSwing : public round_test::RoundFixture {
protected:
    void startForkSwing() {
        startRun();
        GameControllerTestAccess::StartSwing(*gc);  // isFreeRound was cleared by the run's first swing
        // Makes sure this swing really sent the fork. Without its tween the frame counts below
        // would measure nothing.
        ASSERT_GT(tweens().countFor(&fork->transform()), 0);
        // The fork's way takes 24 time actions. At 0.2125 that is 5.1 s, or 306 frames. Rounding
        // up makes this the frame by whose end the fork has arrived.
        forkFrames = static_cast<int>(std::ceil(24 * gc->gameData.timeAction / kFrame));
    }
    int forkFrames = 0;
};

TEST_F(ForkSwing, HuntEndsTheRunWithALungeAtTheStillBagel) {
    startForkSwing();
    const Vector3 mark(0, 3, 12.5f);  // a quarter radius beyond the base point
    // Stops two frames short, so the check proves that the hunt does not begin early. The next two
    // frames cover the arrival.
    frames(forkFrames - 2);
    EXPECT_EQ(gc->gameState, State::Swinging);
    frames(2);
    ASSERT_EQ(gc->gameState, State::Hunted);
    EXPECT_TRUE(near(fork->transform().position(), mark, 1e-2f));
    EXPECT_EQ(plays("Sounds/fail"), 1);
    // The lunge's goal, stored at the moment of the hunt. Both later checks compare with it, so a
    // bagel that drifted along with the fork would fail.
    const Vector3 bagelAt = active().transform().position();
    EXPECT_EQ(tweens().countFor(&active().transform()), 0) << "its spin stopped";
    // The lunge takes two time actions, for example 0.425 s or 25.5 frames at 0.2125. This rounds
    // up and adds one frame.
    frames(static_cast<int>(std::ceil(2 * gc->gameData.timeAction / kFrame)) + 1);
    EXPECT_TRUE(near(fork->transform().position(), bagelAt, 1e-2f)) << "the lunge reached it";
    EXPECT_TRUE(near(active().transform().position(), bagelAt)) << "the bagel stays put";
    EXPECT_EQ(gc->gameState, State::Hunted);
    // A finger now starts nothing.
    engine->input().press(0, {10, 10});
    frames(1);
    EXPECT_EQ(gc->gameState, State::Hunted);
    EXPECT_EQ(plays("Sounds/tap"), 0);
}

TEST_F(ForkSwing, TapInTheArrivalFrameHaltsTheForkAndTheHuntNeverRuns) {
    startForkSwing();
    frames(forkFrames - 1);
    ASSERT_EQ(gc->gameState, State::Swinging);
    // The place before the last step. Finding the fork exactly here afterwards shows that the tap
    // removed its tween before that step could move it.
    const Vector3 forkAt = fork->transform().position();
    engine->input().press(0, {10, 10});  // the poll runs before the tweens in this frame
    frames(1);
    EXPECT_EQ(gc->gameState, State::Moving);
    EXPECT_EQ(tweens().countFor(&fork->transform()), 0);
    EXPECT_TRUE(near(fork->transform().position(), forkAt)) << "the fork halts where it is";
    EXPECT_EQ(plays("Sounds/fail"), 0);
}

TEST_F(ForkSwing, ArrivalAfterATapDoesNothing) {
    startForkSwing();
    frames(10);
    engine->input().press(0, {10, 10});
    frames(1);
    ASSERT_EQ(gc->gameState, State::Moving);
    // An arrival that still runs (a fork sent again with no time left) changes nothing.
    const float ta = gc->gameData.timeAction;
    // With zero time the fork's 24 time actions last 0 s, so its arrival falls in the next frame.
    // The real value is put back before that frame runs, which limits the change to the fork's new
    // tween.
    gc->gameData.timeAction = 0;
    GameControllerTestAccess::ActivateFork(*gc);
    gc->gameData.timeAction = ta;
    frames(1);
    EXPECT_EQ(gc->gameState, State::Moving);
    EXPECT_EQ(plays("Sounds/fail"), 0);
}

TEST_F(ForkSwing, ArrivalFirstStopsThePollWithinTheSameFrame) {
    startForkSwing();
    // Runs the arrival frame to its end before the finger goes down, the reverse order of the tap
    // case above.
    frames(forkFrames);
    ASSERT_EQ(gc->gameState, State::Hunted);
    engine->input().press(0, {10, 10});
    frames(1);
    EXPECT_EQ(gc->gameState, State::Hunted);
    EXPECT_EQ(plays("Sounds/tap"), 0);
}

TEST_F(PlayLoop, LossAddsTheScoreToTheRecordAndSaves) {
    startRun();
    auto& rec = GameProgress::Instance().data;
    // Leaves room for exactly one point: 2147483646 + 1 is the largest 32-bit value.
    rec.scoreTotal = std::numeric_limits<std::int32_t>::max() - 1;
    rec.scoreBest = 0;
    ASSERT_TRUE(tapWhen([](float miss) { return miss < 0.3f; }));
    ASSERT_TRUE(runUntil(State::Swinging, 60));
    // Lets the caught point reach the score, so that the loss has 1 to add.
    frames(30);
    ASSERT_TRUE(tapWhen([](float miss) { return miss > 2.6f; }));
    frames(50);
    EXPECT_EQ(rec.scoreLast, 1);
    EXPECT_EQ(rec.scoreBest, 1);
    EXPECT_EQ(rec.scoreTotal, std::numeric_limits<std::int32_t>::max()) << "the total saturates, it never wraps";
    // Reads the record back from the save, so the last check concerns the stored total and not the
    // one in memory.
    GameProgress::Instance().Load();
    EXPECT_EQ(GameProgress::Instance().data.scoreTotal, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

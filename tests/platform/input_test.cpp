// The phases of touches as a table: raw events from a backend become one frame's touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/input.h"

using namespace simit;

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
        Input in;
        int n = 0;
        for (const Frame& f : c.frames) {
            f.events(in);
            in.gather();
            auto got = seen(in);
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
        EXPECT_FALSE(in.othersHeld(c.second));
    }
}

TEST(TouchPhases, AMoveCarriesItsDeltaInPixels) {
    Input in;
    in.press(0, {10, 10});
    in.gather();
    in.move(0, {13, 6});
    in.move(0, {15, 4});
    in.gather();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, Vector2(15, 4));
    EXPECT_EQ(in.touch(0).deltaPosition, Vector2(5, -6));
}

}  // namespace input_table

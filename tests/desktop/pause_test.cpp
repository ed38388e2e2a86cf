// Pausing: losing focus or being minimised stops game time and tells the
// hooks once; coming back restarts it.
#include <gtest/gtest.h>

#include "platform/desktop/desktop_app.h"
#include "platform/engine.h"

namespace {

using simit::DesktopHooks;
using simit::PauseState;

TEST(DesktopPause, FocusAndMinimiseStopAndRestartTime) {
    simit::Engine engine(1);
    DesktopHooks hooks;
    int pauses = 0, resumes = 0;
    hooks.onPause = [&] { ++pauses; };
    hooks.onResume = [&] { ++resumes; };
    PauseState pause;

    // This step is below the 0.1 second cap, so all of it reaches the engine clock.
    engine.frame(pause.frameTime(0.016f));
    const double running = engine.time().time;
    EXPECT_NEAR(running, 0.016, 1e-6);

    EXPECT_TRUE(pause.setFocused(false, &hooks));
    EXPECT_FALSE(pause.setMinimised(true, &hooks)) << "already paused: no second pause";
    // If pausing let time through, these ten frames would add a second even when capped at 0.1
    // each. Zero steps leave the double unchanged, so the clock can be compared exactly.
    for (int i = 0; i < 10; ++i) engine.frame(pause.frameTime(0.5f));
    EXPECT_EQ(engine.time().time, running);
    EXPECT_EQ(pauses, 1);

    // Lost focus and minimising are separate reasons to pause. A setter returns true only when the
    // overall state flips, so clearing the first reason gives false and clearing the second gives
    // true, with one resume.
    EXPECT_FALSE(pause.setFocused(true, &hooks)) << "still minimised";
    EXPECT_TRUE(pause.paused());
    EXPECT_TRUE(pause.setMinimised(false, &hooks));
    EXPECT_EQ(resumes, 1);
    engine.frame(pause.frameTime(0.02f));
    EXPECT_NEAR(engine.time().time, running + 0.02, 1e-6);
}

TEST(DesktopPause, LongGapsAreClamped) {
    PauseState pause;
    EXPECT_FLOAT_EQ(pause.frameTime(3.0f), 0.1f);
    EXPECT_FLOAT_EQ(pause.frameTime(-1.0f), 0.0f);
}

TEST(DesktopOptions, WindowSizeText) {
    struct Case { const char* text; bool ok; int w, h; };
    // A capital X is accepted. A zero or negative side, or anything after the height, refuses the
    // whole text; the sizes of refused cases are not compared.
    const Case cases[] = {{"450x800", true, 450, 800}, {"720X1280", true, 720, 1280}, {"x800", false, 0, 0},
                          {"450x", false, 0, 0},      {"0x800", false, 0, 0},       {"450x800x2", false, 0, 0},
                          {"abc", false, 0, 0},       {"-5x10", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(simit::parseWindowSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace

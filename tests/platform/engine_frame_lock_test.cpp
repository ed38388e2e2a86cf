// The locked frame time a run is played in: whatever the display's rate, the
// game runs in frames of exactly the locked length, as many as the real time
// asks, and draws once a picture; a stall drops the time past 0.1 s; time held
// or away carries none; unlocked, a picture is one frame of its real time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"

namespace {

using namespace simit;

struct FrameLog : Component {
    std::vector<float>* seen = nullptr;
    void onFrame() override { seen->push_back(engine().time().deltaTime); }
};

struct CountingRenderer : Renderer {
    int pictures = 0;
    void render(Engine&) override { ++pictures; }
};

class EngineFrameLock : public ::testing::Test {
protected:
    Engine engine;
    CountingRenderer renderer;
    std::vector<float> frames;
    void SetUp() override {
        engine.scene().createObject("log").addComponent<FrameLog>().seen = &frames;
        engine.setRenderer(&renderer);
        engine.frame(0);  // the first-frame hooks
        frames.clear();
        renderer.pictures = 0;
    }
    // `pictures` pictures of `real_s` each; the frames they ran.
    std::vector<float> show(int pictures, float real_s) {
        frames.clear();
        renderer.pictures = 0;
        for (int i = 0; i < pictures; ++i) engine.advance(real_s);
        EXPECT_EQ(renderer.pictures, pictures) << "one drawing a picture";
        return frames;
    }
};

constexpr float kStep = 1.0f / 60.0f;

TEST_F(EngineFrameLock, FramesOfTheLockedLengthWhateverTheDisplaysRate) {
    engine.lockFrameTime(kStep);
    struct Case {
        float display_hz;
        int pictures;
        std::size_t frames;
    };
    for (const Case c :
         {Case{60, 60, 60}, Case{144, 144, 60}, Case{120, 120, 60}, Case{30, 30, 60}, Case{59.9f, 599, 600}}) {
        engine.lockFrameTime(kStep);  // the leftover starts afresh
        const std::vector<float> ran = show(c.pictures, 1.0f / c.display_hz);
        EXPECT_NEAR(static_cast<double>(ran.size()), static_cast<double>(c.frames), 1.0) << c.display_hz << " Hz";
        for (const float dt : ran) ASSERT_EQ(dt, kStep) << c.display_hz << " Hz";
    }
}

TEST_F(EngineFrameLock, AStallIsDroppedPastATenthOfASecondAndHeldOrAwayTimeCarriesNone) {
    engine.lockFrameTime(kStep);
    EXPECT_EQ(show(1, 2.0f).size(), 6u) << "a tenth of a second of frames at most";
    EXPECT_EQ(show(1, kStep).size(), 1u) << "nothing of the stall is carried";
    engine.holdTime(true);
    EXPECT_EQ(show(3, kStep), (std::vector<float>{0, 0, 0})) << "held: frames with no time, still answering touches";
    engine.holdTime(false);
    engine.setAway(true);
    EXPECT_EQ(show(2, kStep), (std::vector<float>{0, 0}));
    engine.setAway(false);
    EXPECT_EQ(show(1, 0.0f), std::vector<float>{}) << "no time passed: the picture is drawn again, no frame runs";
}

TEST_F(EngineFrameLock, UnlockedAPictureIsOneFrameOfItsRealTime) {
    EXPECT_EQ(show(2, 0.007f), (std::vector<float>{0.007f, 0.007f}));
    engine.lockFrameTime(kStep);
    engine.lockFrameTime(0);
    EXPECT_EQ(show(1, 0.03f), std::vector<float>{0.03f});
}

}  // namespace

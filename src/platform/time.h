// Game time as the frame loop feeds it: the last frame's duration, the fixed
// physics step and the time since start. Game code never reads a clock; a
// paused game is one whose frames carry no time.
#pragma once

namespace simit {

struct Time {
    float deltaTime = 0;              // seconds of the frame being run
    float fixedDeltaTime = 0.02f;     // seconds of one physics step
    double time = 0;                  // seconds of game time since start
    unsigned long long frameCount = 0;
};

}  // namespace simit

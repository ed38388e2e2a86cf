// The vocabulary of the game's feel: how a short effect runs its course over the
// engine's easing. An Envelope is one effect's life: started, stepped with the
// frame's game time, read as the eased share of its life gone or left, done at its
// end. A Shake is a tremble made of one sine a side, scaled by an amplitude the
// effect works out (most often from its envelope). `approach` moves a value
// toward a target at most a step at a time, for a fade that follows a wish
// rather than a clock. Plain values, no allocation; whoever owns one steps it.
#pragma once

#include <algorithm>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/portable_math.h"

namespace simit {

class Envelope {
public:
    // Done until started: an effect not yet begun shows nothing.
    constexpr explicit Envelope(float life_s) : life_s_(life_s), age_s_(life_s) {}

    void start() { age_s_ = 0; }
    // From the beginning, with a new life (an effect as long as what it shows).
    void start(float life_s) {
        life_s_ = life_s;
        age_s_ = 0;
    }
    void step(float dt) { age_s_ += dt; }

    bool done() const { return age_s_ >= life_s_; }
    float age_s() const { return age_s_; }
    float life_s() const { return life_s_; }
    // The share of its life gone: 0 at the start, 1 from its end on (a life of 0 is over at once).
    float progress() const { return life_s_ > 0 ? std::min(age_s_ / life_s_, 1.0f) : 1.0f; }
    // The share gone through `curve`, rising from 0 to 1, and what it leaves, fading from 1 to 0.
    float rising(Ease curve) const { return ease(curve, progress()); }
    float fading(Ease curve) const { return 1 - rising(curve); }

private:
    float life_s_;
    float age_s_;
};

// On each axis weight * sin(age * rate + phase), all times one amplitude; rates in
// radians a second, phases in radians. A weight of 0 keeps that axis still.
struct Shake {
    Vector3 weight{1, 1, 1};
    Vector3 rate{0, 0, 0};
    Vector3 phase{0, 0, 0};

    Vector3 at(float age_s, float amplitude) const {
        return {amplitude * weight.x * portable::sin(age_s * rate.x + phase.x),
                amplitude * weight.y * portable::sin(age_s * rate.y + phase.y),
                amplitude * weight.z * portable::sin(age_s * rate.z + phase.z)};
    }
};

// `value` moved toward `target` by at most `step`, never past it.
inline float approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace simit

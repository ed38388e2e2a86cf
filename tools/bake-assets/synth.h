// Small sound-making pieces for the baker: envelopes, a plucked string made
// of decaying partials, filters and level helpers. Deterministic; no state
// beyond the objects the caller holds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bake::synth {

inline constexpr float kTau = 6.2831853f;

// Pitch of a MIDI note number, in Hz (A4 = 69 = 440 Hz).
float midiHz(float note);

// Attack then exponential decay; 0 before t = 0.
float pluckEnvelope(float t, float attack_s, float decay_s);

// A plucked string: partials 1..n, each decaying faster than the one below,
// weighted as a string plucked near its bridge (bright, a little nasal).
struct Pluck {
    float frequency_hz = 220;
    float amplitude = 1;
    float decay_s = 1.2f;       // of the fundamental
    float brightness = 0.8f;    // 0 soft .. 1 metallic
    float pluckPosition = 0.13f;
    int partials = 12;
};
// Adds the pluck into `out` starting at sample `start`, wrapping round the
// end of `out` when `wrap` is set (for seamless loops), else clipping.
void addPluck(std::span<float> out, int sampleRate, std::int64_t start, const Pluck& p, bool wrap);

// One-pole low-pass, run in place.
void lowPass(std::span<float> x, int sampleRate, float cutoff_hz);

// A state-variable band-pass whose centre follows centre_hz(t).
template <class F>
void bandPass(std::span<float> x, int sampleRate, float q, F&& centre_hz);

// Scales so the largest magnitude becomes `peak`.
void normalise(std::span<float> x, float peak);
// Short raised-cosine fades at both ends, so an effect starts and ends at zero.
void fadeEnds(std::span<float> x, int sampleRate, float in_s, float out_s);

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

}  // namespace bake::synth

#include "synth_inl.h"

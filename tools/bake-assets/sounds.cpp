// The six sound effects, each short, soft-edged and peaking below full scale.
#include <cmath>
#include <vector>

#include "bakers.h"
#include "synth.h"

namespace bake {
namespace {

using namespace synth;
// The bright effects keep the full rate; the soft ones need only half.
constexpr int kRate = 44100;
constexpr int kSoftRate = 22050;

std::vector<float> samples(float seconds, int rate = kRate) {
    return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
}
float timeOf(std::size_t i, int rate = kRate) { return static_cast<float>(i) / static_cast<float>(rate); }

// A soft pop: a sine that drops quickly in pitch, with a breath of noise.
std::vector<float> tap() {
    auto x = samples(0.14f, kSoftRate);
    Noise noise(7);
    float phase = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        float t = timeOf(i, kSoftRate);
        float f = 190.0f + 620.0f * std::exp(-t / 0.014f);
        phase += kTau * f / kSoftRate;
        float body = std::sin(phase) + 0.25f * std::sin(2 * phase);
        float env = (1 - std::exp(-t / 0.0015f)) * std::exp(-t / 0.032f);
        x[i] = body * env + 0.25f * noise.next() * std::exp(-t / 0.004f);
    }
    lowPass(x, kSoftRate, 5000);
    fadeEnds(x, kSoftRate, 0.001f, 0.02f);
    normalise(x, 0.8f);
    return x;
}

// A bright rising chime: three bell notes of a major arpeggio, then a sparkle.
std::vector<float> collect() {
    auto x = samples(0.9f);
    const float notes[] = {86, 90, 93, 98};  // D6, F#6, A6, D7
    for (int k = 0; k < 4; ++k) {
        float start = 0.065f * static_cast<float>(k);
        float f0 = midiHz(notes[k]);
        for (std::size_t i = 0; i < x.size(); ++i) {
            float t = timeOf(i) - start;
            if (t < 0) continue;
            float env = pluckEnvelope(t, 0.002f, 0.22f + 0.05f * static_cast<float>(k));
            float s = std::sin(kTau * f0 * t) + 0.35f * std::sin(kTau * f0 * 2.0f * t) * std::exp(-t / 0.08f) +
                      0.18f * std::sin(kTau * f0 * 3.01f * t) * std::exp(-t / 0.05f) +
                      0.08f * std::sin(kTau * f0 * 4.2f * t) * std::exp(-t / 0.03f);
            x[i] += env * s * (k == 3 ? 0.8f : 1.0f);
        }
    }
    fadeEnds(x, kRate, 0.001f, 0.15f);
    normalise(x, 0.85f);
    return x;
}

// A descending bloop with a little wobble, ending low and soft.
std::vector<float> fail() {
    auto x = samples(0.7f, kSoftRate);
    float phase = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        float t = timeOf(i, kSoftRate);
        float glide = 420.0f * std::pow(110.0f / 420.0f, std::min(t / 0.55f, 1.0f));
        float wobble = 1.0f + 0.03f * std::sin(kTau * 7.0f * t) * std::min(t / 0.2f, 1.0f);
        phase += kTau * glide * wobble / kSoftRate;
        float s = std::sin(phase) + 0.3f * std::sin(3 * phase) / 3.0f + 0.15f * std::sin(2 * phase);
        float env = std::min(t / 0.012f, 1.0f) * std::exp(-t / 0.35f);
        x[i] = s * env;
    }
    lowPass(x, kSoftRate, 3000);
    fadeEnds(x, kSoftRate, 0.002f, 0.12f);
    normalise(x, 0.8f);
    return x;
}

// A tiny click: a very short high blip over a tick of filtered noise.
std::vector<float> buttonClick() {
    auto x = samples(0.05f);
    Noise noise(11);
    for (std::size_t i = 0; i < x.size(); ++i) {
        float t = timeOf(i);
        x[i] = 0.7f * std::sin(kTau * 1900.0f * t) * std::exp(-t / 0.0045f) +
               0.5f * noise.next() * std::exp(-t / 0.0015f);
    }
    lowPass(x, kRate, 7000);
    fadeEnds(x, kRate, 0.0005f, 0.01f);
    normalise(x, 0.6f);
    return x;
}

// A short coin tick: two quick notes a fourth apart, the first ringing on
// under the second.
std::vector<float> pointIncrease() {
    auto x = samples(0.2f);
    const float f1 = midiHz(83), f2 = midiHz(88);  // B5, E6
    auto note = [](float f, float t, float decay) {
        if (t < 0) return 0.0f;
        float env = std::min(t / 0.002f, 1.0f) * std::exp(-t / decay);
        return env * (std::sin(kTau * f * t) + 0.2f * std::sin(kTau * 3 * f * t));
    };
    for (std::size_t i = 0; i < x.size(); ++i) {
        float t = timeOf(i);
        x[i] = 0.8f * note(f1, t, 0.025f) + note(f2, t - 0.045f, 0.045f);
    }
    lowPass(x, kRate, 8000);
    fadeEnds(x, kRate, 0.0005f, 0.03f);
    normalise(x, 0.7f);
    return x;
}

// A soft whoosh: noise through a band-pass that sweeps up and back down.
std::vector<float> panel() {
    auto x = samples(0.5f, kSoftRate);
    Noise noise(23);
    for (float& v : x) v = noise.next();
    bandPass(x, kSoftRate, 2.2f, [](float t) {
        float u = t / 0.5f;
        return 350.0f + 2100.0f * std::sin(3.14159265f * std::pow(u, 0.8f));
    });
    for (std::size_t i = 0; i < x.size(); ++i) {
        float u = timeOf(i, kSoftRate) / 0.5f;
        x[i] *= std::pow(std::sin(3.14159265f * u), 1.5f);
    }
    fadeEnds(x, kSoftRate, 0.005f, 0.05f);
    normalise(x, 0.6f);
    return x;
}

}  // namespace

void bakeEffects(Output& out) {
    out.wav("Sounds/tap", kSoftRate, tap());
    out.wav("Sounds/collect", kRate, collect());
    out.wav("Sounds/fail", kSoftRate, fail());
    out.wav("Sounds/button_click", kRate, buttonClick());
    out.wav("Sounds/point_increase", kRate, pointIncrease());
    out.wav("Sounds/panel", kSoftRate, panel());
}

}  // namespace bake

/*
 * Builds and finishes mono float buffers in place. Plucked notes are mixed in by adding sine
 * partials, so several can share a buffer; the filter, the level and the end fades then rewrite
 * it. No state is kept between calls, so filtering a sound in pieces restarts the filter at each
 * piece.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace bake::synth {

float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float pluckEnvelope(float t, float attack_s, float decay_s) {
    if (t < 0) return 0;
    // With a zero attack the comparison fails for every t from 0 up, so nothing is divided by
    // zero.
    float a = t < attack_s ? t / attack_s : 1.0f;
    return a * std::exp(-t / decay_s);
}

void addPluck(std::span<float> out, int sampleRate, std::int64_t start, const Pluck& p, bool wrap) {
    const auto n = static_cast<std::int64_t>(out.size());
    const float rate = static_cast<float>(sampleRate);
    // Long enough for the fundamental to fall by about 60 dB.
    const auto length = static_cast<std::int64_t>(p.decay_s * 7.0f * rate);
    struct Partial { float step, amp, decayPerSample, phase; };
    std::vector<Partial> partials;
    float norm = 0;
    for (int k = 1; k <= p.partials; ++k) {
        // Partials are stretched slightly above whole multiples, more so as k grows.
        float f = p.frequency_hz * static_cast<float>(k) * (1.0f + 0.0004f * static_cast<float>(k * k));
        // Stays below half the sample rate, where partials would alias; f rises with k, so later
        // ones can be skipped too.
        if (f > rate * 0.45f) break;
        float weight = std::abs(std::sin(3.14159265f * static_cast<float>(k) * p.pluckPosition)) /
                       std::pow(static_cast<float>(k), 1.6f - 0.8f * p.brightness);
        float decay = p.decay_s / (1.0f + 0.45f * static_cast<float>(k - 1) * (1.2f - p.brightness));
        partials.push_back({kTau * f / rate, weight, std::exp(-1.0f / (decay * rate)), 0.0f});
        norm += weight;
    }
    // No partial fitted or all weights are zero; dividing by norm below would fail.
    if (norm <= 0) return;
    const float attack = 0.003f * rate;
    for (std::int64_t i = 0; i < length; ++i) {
        std::int64_t at = start + i;
        if (wrap) {
            // The remainder keeps the sign: -1 becomes n - 1 after the correction. Wrapping needs
            // a non-empty buffer.
            at %= n;
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        float s = 0;
        for (Partial& q : partials) {
            s += q.amp * std::sin(q.phase);
            q.phase += q.step;
            if (q.phase > kTau) q.phase -= kTau;
            q.amp *= q.decayPerSample;
        }
        float env = static_cast<float>(i) < attack ? static_cast<float>(i) / attack : 1.0f;
        out[static_cast<std::size_t>(at)] += p.amplitude * env * s / norm;
    }
}

void lowPass(std::span<float> x, int sampleRate, float cutoff_hz) {
    const float a = 1.0f - std::exp(-kTau * cutoff_hz / static_cast<float>(sampleRate));
    float y = 0;
    for (float& v : x) {
        y += a * (v - y);
        v = y;
    }
}

void normalise(std::span<float> x, float peak) {
    float m = 0;
    for (float v : x) m = std::max(m, std::abs(v));
    // Silence has no peak to scale from.
    if (m <= 0) return;
    for (float& v : x) v *= peak / m;
}

void fadeEnds(std::span<float> x, int sampleRate, float in_s, float out_s) {
    const auto n = x.size();
    // Capped at the buffer's length; where the two fades overlap, their gains multiply.
    auto fin = std::min(n, static_cast<std::size_t>(in_s * static_cast<float>(sampleRate)));
    auto fout = std::min(n, static_cast<std::size_t>(out_s * static_cast<float>(sampleRate)));
    for (std::size_t i = 0; i < fin; ++i)
        x[i] *= 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(fin));
    for (std::size_t i = 0; i < fout; ++i)
        x[n - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(fout));
}

}  // namespace bake::synth

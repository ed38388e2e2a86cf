// Template bodies of synth.h.
#pragma once

#include <cmath>

namespace bake::synth {

template <class F>
void bandPass(std::span<float> x, int sampleRate, float q, F&& centre_hz) {
    float low = 0, band = 0;
    const float damp = 1.0f / q;
    for (std::size_t i = 0; i < x.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        // The centre is read again for each sample, so it can sweep. At 44100 Hz, a centre of 1000
        // Hz gives f = 2 sin(0.0712), about 0.142.
        float f = 2.0f * std::sin(3.14159265f * centre_hz(t) / static_cast<float>(sampleRate));
        low += f * band;
        float high = x[i] - low - damp * band;
        band += f * high;
        x[i] = band;
    }
}

}  // namespace bake::synth

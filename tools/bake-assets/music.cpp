// "Sounds/Incidental-music": a calm 20-second loop, a plucked saz-like melody
// in the Hicaz makam on D over a soft drone and a quiet frame drum.
//
// The loop is seamless by construction: every note is written into a ring
// buffer the length of the loop, so a note still ringing at the end carries
// on at the start; the drone's pitches and swells complete whole cycles in
// the loop; the echo and the filter run round the ring until they settle.
// Last, the ring is turned to start on a rising zero crossing, so the first
// play starts without a click as well.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bakers.h"
#include "synth.h"

namespace bake {
namespace {

using namespace synth;

constexpr int kRate = 22050;
constexpr float kBpm = 96;
constexpr int kBars = 8;
constexpr float kBeat_s = 60.0f / kBpm;
constexpr float kLoop_s = kBars * 4 * kBeat_s;  // 20 s

// Hicaz on D: D Eb F# G A Bb C D; MIDI numbers.
enum : int { D4 = 62, Eb4 = 63, Fs4 = 66, G4 = 67, A4 = 69, Bb4 = 70, C5 = 72, D5 = 74, Eb5 = 75 };
enum : int { D3 = 50, A2 = 45, G2 = 43, C3 = 48 };

struct Note {
    float beat;   // from the start of the loop
    float beats;  // length; long notes are tremolo-picked as on a saz
    int midi;
    float velocity;
};

// Two four-bar phrases: a question rising to A and falling home to D, then an
// answer that climbs to the octave and comes down through the augmented second.
const std::vector<Note>& melody() {
    static const std::vector<Note> notes = [] {
        std::vector<Note> n;
        auto bar = [&](int b, std::initializer_list<std::pair<float, int>> seq) {
            float at = static_cast<float>(b * 4);
            for (auto [len, midi] : seq) {
                if (midi > 0) n.push_back({at, len, midi, 1.0f});
                at += len;
            }
        };
        bar(0, {{1, A4}, {0.5f, Bb4}, {0.5f, A4}, {1, G4}, {1, Fs4}});
        bar(1, {{0.5f, G4}, {0.5f, Fs4}, {1, Eb4}, {2, D4}});
        bar(2, {{0.5f, D4}, {0.5f, Eb4}, {1, Fs4}, {1, G4}, {1, A4}});
        bar(3, {{0.5f, Bb4}, {0.5f, A4}, {1, G4}, {2, A4}});
        bar(4, {{1, D5}, {0.5f, Eb5}, {0.5f, D5}, {1, C5}, {1, Bb4}});
        bar(5, {{0.5f, A4}, {0.5f, Bb4}, {0.5f, A4}, {0.5f, G4}, {2, Fs4}});
        bar(6, {{0.5f, G4}, {0.5f, Fs4}, {0.5f, Eb4}, {0.5f, Fs4}, {1, G4}, {1, Fs4}});
        bar(7, {{1, Eb4}, {3, D4}});
        return n;
    }();
    return notes;
}

// The lower course: the tonic on each downbeat, a fifth or the sub-tonic on beat three.
const std::vector<Note>& bass() {
    static const std::vector<Note> notes = [] {
        std::vector<Note> n;
        const int third[kBars] = {A2, G2, A2, A2, C3, A2, G2, A2};
        for (int b = 0; b < kBars; ++b) {
            n.push_back({static_cast<float>(b * 4), 2, D3, 0.9f});
            n.push_back({static_cast<float>(b * 4 + 2), 2, third[b], 0.7f});
        }
        return n;
    }();
    return notes;
}

std::int64_t sampleAt(float beat) { return static_cast<std::int64_t>(std::lround(beat * kBeat_s * kRate)); }

void addMelody(std::vector<float>& ring) {
    for (const Note& n : melody()) {
        Pluck p{.frequency_hz = midiHz(static_cast<float>(n.midi)), .amplitude = 0.5f * n.velocity,
                .decay_s = 0.9f, .brightness = 0.85f, .pluckPosition = 0.12f, .partials = 14};
        addPluck(ring, kRate, sampleAt(n.beat), p, true);
        // A doubled course, a hair sharp, as on a saz's paired strings.
        Pluck twin = p;
        twin.frequency_hz *= 1.0015f;
        twin.amplitude *= 0.6f;
        addPluck(ring, kRate, sampleAt(n.beat) + 40, twin, true);
        if (n.beats >= 2) {
            // Tremolo: quick soft re-picks that fade over the held note.
            int picks = static_cast<int>(n.beats * 4);
            for (int k = 1; k < picks; ++k) {
                Pluck t = p;
                t.amplitude *= 0.42f * (1.0f - 0.6f * static_cast<float>(k) / static_cast<float>(picks));
                t.decay_s = 0.35f;
                addPluck(ring, kRate, sampleAt(n.beat + 0.25f * static_cast<float>(k)), t, true);
            }
        }
    }
}

void addBass(std::vector<float>& ring) {
    for (const Note& n : bass()) {
        Pluck p{.frequency_hz = midiHz(static_cast<float>(n.midi)), .amplitude = 0.32f * n.velocity,
                .decay_s = 1.4f, .brightness = 0.55f, .pluckPosition = 0.2f, .partials = 10};
        addPluck(ring, kRate, sampleAt(n.beat), p, true);
    }
}

// A frequency nudged to complete a whole number of cycles in the loop.
float loopHz(float hz) { return std::round(hz * kLoop_s) / kLoop_s; }

void addDrone(std::vector<float>& ring) {
    const float voices[] = {loopHz(midiHz(38)), loopHz(midiHz(45)), loopHz(midiHz(50))};  // D2 A2 D3
    const float levels[] = {0.10f, 0.05f, 0.045f};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Two slow swells, 10 s and 4 s long, both whole in the loop.
        float swell = 0.75f + 0.15f * std::sin(kTau * t / 10.0f) + 0.1f * std::sin(kTau * t / 4.0f + 1.0f);
        float s = 0;
        for (int v = 0; v < 3; ++v) {
            float ph = kTau * voices[v] * t;
            s += levels[v] * (std::sin(ph) + 0.3f * std::sin(2 * ph) + 0.12f * std::sin(3 * ph));
        }
        ring[i] += s * swell;
    }
}

// A quiet frame drum: a low "düm" on each downbeat, light "tek"s after.
void addDrum(std::vector<float>& ring) {
    Noise noise(5);
    const auto n = static_cast<std::int64_t>(ring.size());
    auto hit = [&](float beat, bool low, float level) {
        const auto start = sampleAt(beat);
        const int length = static_cast<int>(0.4f * kRate);
        float phase = 0;
        for (int i = 0; i < length; ++i) {
            float t = static_cast<float>(i) / kRate;
            float s;
            if (low) {
                phase += kTau * (62.0f + 50.0f * std::exp(-t / 0.03f)) / kRate;
                s = std::sin(phase) * std::exp(-t / 0.18f) + 0.1f * noise.next() * std::exp(-t / 0.01f);
            } else {
                phase += kTau * 420.0f / kRate;
                s = (0.5f * std::sin(phase) + 0.6f * noise.next()) * std::exp(-t / 0.035f);
            }
            float attack = std::min(1.0f, t / 0.002f);
            ring[static_cast<std::size_t>((start + i) % n)] += level * attack * s;
        }
    };
    for (int b = 0; b < kBars; ++b) {
        float at = static_cast<float>(b * 4);
        hit(at, true, 0.22f);
        hit(at + 2, false, 0.05f);
        hit(at + 3.5f, false, 0.035f);
        if (b % 2 == 1) hit(at + 2.5f, true, 0.12f);
    }
}

// Feedback echo round the ring: two laps settle it (the feedback is < 1/2).
void echo(std::vector<float>& ring, float delay_s, float feedback, float wet) {
    const std::size_t n = ring.size();
    const auto d = static_cast<std::size_t>(delay_s * kRate);
    std::vector<float> y(ring);
    for (int lap = 0; lap < 3; ++lap) {
        for (std::size_t i = 0; i < n; ++i) y[i] = ring[i] + feedback * y[(i + n - d) % n];
    }
    for (std::size_t i = 0; i < n; ++i) ring[i] += wet * (y[i] - ring[i]);
}

// One-pole low-pass round the ring: one lap to settle, one to write.
void ringLowPass(std::vector<float>& ring, float cutoff_hz) {
    const float a = 1.0f - std::exp(-kTau * cutoff_hz / kRate);
    float y = 0;
    for (float v : ring) y += a * (v - y);
    for (float& v : ring) {
        y += a * (v - y);
        v = y;
    }
}

}  // namespace

void bakeMusic(Output& out) {
    std::vector<float> ring(static_cast<std::size_t>(std::lround(kLoop_s * kRate)), 0.0f);
    addMelody(ring);
    addBass(ring);
    addDrone(ring);
    addDrum(ring);
    echo(ring, kBeat_s * 0.75f, 0.32f, 0.35f);
    ringLowPass(ring, 4500);
    normalise(ring, 0.7f);

    // Start on the first rising zero crossing (within a few milliseconds).
    std::size_t start = 0;
    for (std::size_t i = 1; i < ring.size() / 100; ++i) {
        if (ring[i - 1] < 0 && ring[i] >= 0) {
            start = i;
            break;
        }
    }
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
    out.vorbis("Sounds/Incidental-music", kRate, ring, 0.4f);
}

}  // namespace bake

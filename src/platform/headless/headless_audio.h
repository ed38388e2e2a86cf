// The headless audio backend: makes no sound, records the plays and stops
// with the game time, the source and the clip's name, and treats a clip as
// playing for its length in game time (a looped one until it is stopped).
// Tests read the record. The record keeps the latest kHistory calls only, so
// that a headless session of any length (the bot's thousands of runs) stays
// the same size; `recorded()` counts every call. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace simit {

class HeadlessAudio : public AudioBackend {
public:
    enum class Kind { Play, Stop };
    struct Event {
        Kind kind;
        double time;                 // game time of the call
        const AudioSource* source;   // identity only; never dereferenced later
        std::string clip;            // "" when the source had no clip
        bool loop;
        float volume;
    };

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void setVolume(AudioSource& source) override { (void)source; }
    bool isPlaying(const AudioSource& source) const override;
    void forget(AudioSource& source) override { (void)source; }

    // Far more than any test looks back over (a run plays a few dozen sounds).
    static constexpr std::size_t kHistory = 4096;

    // The latest calls, oldest first (at most kHistory).
    const std::deque<Event>& events() const { return events_; }
    // Every call since the start (or the last clear()), including those the history let go.
    std::size_t recorded() const { return recorded_; }
    // The plays only, in order, as clip names.
    std::vector<std::string> playedClips() const;
    void clear() {
        events_.clear();
        recorded_ = 0;
    }

private:
    void record(Kind kind, const AudioSource& source);
    std::deque<Event> events_;
    std::size_t recorded_ = 0;
};

}  // namespace simit

// The headless audio backend: makes no sound, records every play and stop
// with the game time, the source and the clip's name, and treats a clip as
// playing for its length in game time (a looped one until it is stopped).
// Tests read the record. Main thread only.
#pragma once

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

    const std::vector<Event>& events() const { return events_; }
    // The plays only, in order, as clip names.
    std::vector<std::string> playedClips() const;
    void clear() { events_.clear(); }

private:
    void record(Kind kind, const AudioSource& source);
    std::vector<Event> events_;
};

}  // namespace simit

// Audio clips and sources. A clip is decoded PCM found by resource path
// ("Sounds/tap" -> <assets>/Sounds/tap.wav); a source plays one clip at a
// time at a level from 0 to 1, once or looped. What actually makes sound is
// the AudioBackend attached to the engine: SDL_mixer on the desktop (one
// channel per source), a recorder in headless runs that treats a clip as
// playing for its length in game time. With no backend attached, sources
// play silently with the same timing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace simit {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved
    double length_s() const {
        return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void setVolume(AudioSource& source) = 0;
    virtual bool isPlaying(const AudioSource& source) const = 0;
    virtual void forget(AudioSource& source) = 0;  // the source is being destroyed
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;  // none: plays nothing, but still counts as started
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);
    // Starts the clip from its beginning (replacing what the source played).
    void play();
    void stop();
    bool isPlaying() const;

    // Game time at which the last play() happened (the silent timing uses it).
    double startedAt() const { return startedAt_; }
    bool playRequested() const { return playing_; }

protected:
    void onDestroy() override;

private:
    float volume_ = 1;
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace simit

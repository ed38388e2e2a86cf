// The desktop audio backend on SDL_mixer: one mixer channel per audio source,
// looped sources play endlessly, a source's level 0..1 maps to the channel
// volume 0..MIX_MAX_VOLUME. Clips are converted once to the mixer's format
// and kept as chunks. Opens the mixer in its constructor and closes it in its
// destructor (SDL_INIT_AUDIO is done by the desktop app). When no audio device
// can be opened (CI, a server) it logs one warning and behaves like the silent
// timing: sources count as playing for their clip's length in game time.
// pauseAll/resumeAll are for focus loss. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace simit {

struct MixerLibrary;

class SdlAudio : public AudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void setVolume(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void forget(AudioSource& source) override;

    void pauseAll();
    void resumeAll();

private:
    struct Chunk;
    int channelFor(const AudioSource& source);
    Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip);

    const MixerLibrary* mix_ = nullptr;  // once opened
    bool open_ = false;
    int rate_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    int allocated_ = 0;
    std::map<const AudioSource*, int> channelOf_;
    std::vector<int> freeChannels_;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace simit

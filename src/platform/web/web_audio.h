// The web audio backend on Web Audio: one AudioContext for the page, each
// clip turned once into an AudioBuffer, each audio source a buffer source
// node through its own gain node (the source's level 0..1), looped sources
// endlessly. Browsers keep audio locked until the first gesture, so the
// context is made (and resumed) on the first touch end, click or key press.
// Until then one-shot sounds are dropped (they would all sound at once at the
// unlock); a looped source waits and sounds from the unlock on. pauseAll and
// resumeAll are for the hidden page. Whether a source plays is its clip's
// length in game time (the timing the game sees on every backend). A page
// without Web Audio logs one warning and plays nothing. Main thread only.
#pragma once

#include <map>
#include <memory>

#include "platform/audio.h"

namespace simit {

class WebAudio : public AudioBackend {
public:
    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void setVolume(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void forget(AudioSource& source) override;

    void pauseAll();
    void resumeAll();
    // A looped clip asked to play before its file arrived (the music, from the later
    // package) starts once it has; call once a frame.
    void playArrivedLoops();

private:
    int voiceFor(const AudioSource& source);
    int bufferFor(const std::shared_ptr<AudioClip>& clip);

    bool available_ = false;
    int nextVoice_ = 1;
    int nextBuffer_ = 1;
    std::map<const AudioSource*, int> voiceOf_;
    std::map<AudioSource*, std::shared_ptr<AudioClip>> loopsWaiting_;
    struct Buffer {
        std::shared_ptr<AudioClip> clip;  // held, so that its address is not reused
        int id;                           // 0: the clip cannot be played
    };
    std::map<const AudioClip*, Buffer> bufferOf_;
};

}  // namespace simit

/*
 * Plays audio sources through SDL_mixer, reached through a table of its functions that
 * mixerLibrary() supplies. play() gives the source a channel, sets its level, and fetches the
 * clip's converted chunk, which is made on first use and kept until the backend is destroyed.
 * Channels are keyed by the source's address, so forget() must run before a source goes away, or a
 * new one at that address would inherit its channel. Without a mixer or device, open_ stays false
 * and isPlaying() answers from game time.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/sdl_mixer_library.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace simit {

// A clip converted to the mixer's format; the chunk borrows `pcm`.
struct SdlAudio::Chunk {
    std::shared_ptr<AudioClip> clip;  // keeps the key alive
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
    decltype(&Mix_FreeChunk) free = nullptr;
    // The body runs before the members are destroyed, so the mixer lets go of the chunk while pcm
    // still exists.
    ~Chunk() {
        if (chunk) free(chunk);
    }
};

SdlAudio::SdlAudio() {
    // The game's sounds are 22050 Hz: opening the device at their rate leaves
    // only mono-to-stereo to do, not a resampling of the 20 s tune at start-up.
    std::string why;
    mix_ = mixerLibrary(why);
    if (!mix_) {
        log::warning("No sound mixer ({}); sound is off", why);
        return;
    }
    if (mix_->OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
        log::warning("No audio device ({}); sound is off", SDL_GetError());
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have settled on other values than those asked for, so clips are converted to
    // what it reports.
    mix_->QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    format_ = format;
    channels_ = channels;
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Halting comes first: a playing channel reads straight from the pcm buffers that the next
    // line destroys.
    mix_->HaltChannel(-1);
    chunks_.clear();
    mix_->CloseAudio();
}

// Channel numbers given back by forget() are used before new ones are allocated: if sources hold
// 0, 1 and 2 and the second is forgotten, the next new source gets 1.
int SdlAudio::channelFor(const AudioSource& source) {
    if (auto it = channelOf_.find(&source); it != channelOf_.end()) return it->second;
    int channel;
    if (!freeChannels_.empty()) {
        channel = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        channel = allocated_++;
        mix_->AllocateChannels(allocated_);
    }
    channelOf_[&source] = channel;
    return channel;
}

SdlAudio::Chunk* SdlAudio::chunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->samples.empty()) return nullptr;
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.get();
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    c->free = mix_->FreeChunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, format_,
                          static_cast<Uint8>(channels_), rate_) < 0) {
        log::warning("Sound {} cannot be converted for the mixer ({})", clip->name, SDL_GetError());
        chunks_[clip.get()] = std::move(c);  // remembered as silent
        return nullptr;
    }
    const int inBytes = static_cast<int>(clip->samples.size() * sizeof(std::int16_t));
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 mono samples are
    // 2000 bytes and need 4000 as stereo.
    c->pcm.resize(static_cast<std::size_t>(inBytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->pcm.data(), clip->samples.data(), static_cast<std::size_t>(inBytes));
    cvt.buf = c->pcm.data();
    cvt.len = inBytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        log::warning("Sound {} cannot be converted for the mixer ({})", clip->name, SDL_GetError());
        chunks_[clip.get()] = std::move(c);
        return nullptr;
    }
    // len_cvt is the converted size, and it is set only when a conversion ran.
    const int outBytes = cvt.needed ? cvt.len_cvt : inBytes;
    c->pcm.resize(static_cast<std::size_t>(outBytes));
    // The mixer keeps this pointer without copying, so pcm must not be resized from here on.
    c->chunk = mix_->QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(outBytes));
    Chunk* raw = c.get();
    chunks_[clip.get()] = std::move(c);
    return raw->chunk ? raw : nullptr;
}

void SdlAudio::play(AudioSource& source) {
    if (!open_) return;
    const int channel = channelFor(source);
    // Playing again restarts the sound, and a source whose clip gives no chunk falls silent
    // instead of continuing its old one.
    mix_->HaltChannel(channel);
    mix_->Volume(channel, static_cast<int>(std::lround(source.volume() * MIX_MAX_VOLUME)));
    Chunk* c = chunkFor(source.clip);
    // The entry of a clip that failed earlier is still found in the map, with a null chunk, hence
    // the second test. A loop count of -1 repeats endlessly, 0 plays once.
    if (c && c->chunk) mix_->PlayChannel(channel, c->chunk, source.loop ? -1 : 0);
}

void SdlAudio::stop(AudioSource& source) {
    if (!open_) return;
    if (auto it = channelOf_.find(&source); it != channelOf_.end()) mix_->HaltChannel(it->second);
}

void SdlAudio::setVolume(AudioSource& source) {
    if (!open_) return;
    mix_->Volume(channelFor(source), static_cast<int>(std::lround(source.volume() * MIX_MAX_VOLUME)));
}

bool SdlAudio::isPlaying(const AudioSource& source) const {
    if (!source.playRequested()) return false;
    if (!open_) {
        // The silent timing, as if the device were there.
        if (source.loop) return source.clip != nullptr;
        // A 2 s clip started at 10 s counts as playing until game time reaches 12 s.
        const double len = source.clip ? source.clip->length_s() : 0.0;
        const double now = Engine::current() ? Engine::current()->time().time : 0.0;
        return now - source.startedAt() < len;
    }
    auto it = channelOf_.find(&source);
    // The mixer counts a paused channel as playing, so pauseAll() does not make sources look
    // finished.
    return it != channelOf_.end() && mix_->Playing(it->second) != 0;
}

void SdlAudio::forget(AudioSource& source) {
    auto it = channelOf_.find(&source);
    if (it == channelOf_.end()) return;
    if (open_) mix_->HaltChannel(it->second);
    freeChannels_.push_back(it->second);
    channelOf_.erase(it);
}

void SdlAudio::pauseAll() {
    if (open_) mix_->Pause(-1);
}

void SdlAudio::resumeAll() {
    if (open_) mix_->Resume(-1);
}

}  // namespace simit

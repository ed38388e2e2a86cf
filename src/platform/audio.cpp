/*
 * Each source keeps its own state and passes changes on to the backend, which is looked up on
 * every call and may be absent.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace simit {

namespace {
AudioBackend* backend() {
    Engine* e = Engine::current();
    return e ? e->get<AudioBackend>() : nullptr;
}
}  // namespace

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (AudioBackend* b = backend()) b->setVolume(*this);
}

void AudioSource::play() {
    playing_ = true;
    startedAt_ = Engine::current() ? Engine::current()->time().time : 0.0;
    if (AudioBackend* b = backend()) b->play(*this);
}

void AudioSource::stop() {
    playing_ = false;
    if (AudioBackend* b = backend()) b->stop(*this);
}

// Without a backend the clock decides: a 1.5 s clip started at 10 plays until 11.5, a loop until
// stop(), and a source without a clip or loop has already ended.
bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (AudioBackend* b = backend()) return b->isPlaying(*this);
    if (loop) return true;
    const double len = clip ? clip->length_s() : 0.0;
    const double now = Engine::current() ? Engine::current()->time().time : 0.0;
    return now - startedAt_ < len;
}

void AudioSource::onDestroy() {
    if (AudioBackend* b = backend()) b->forget(*this);
}

}  // namespace simit

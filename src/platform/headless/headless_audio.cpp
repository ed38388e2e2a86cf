/*
 * Simulates playback from the engine clock and the source's own state. Plays and stops are logged
 * as events, but isPlaying never consults that log.
 */
#include "platform/headless/headless_audio.h"

#include "platform/engine.h"

namespace simit {

namespace {
double now() { return Engine::current() ? Engine::current()->time().time : 0.0; }
}  // namespace

void HeadlessAudio::record(Kind kind, const AudioSource& source) {
    // Dropping the oldest event before adding keeps the size within kHistory.
    if (events_.size() == kHistory) events_.pop_front();
    events_.push_back(Event{kind, now(), &source, source.clip ? source.clip->name : std::string(), source.loop,
                            source.volume()});
    ++recorded_;
}

void HeadlessAudio::play(AudioSource& source) { record(Kind::Play, source); }
void HeadlessAudio::stop(AudioSource& source) { record(Kind::Stop, source); }

bool HeadlessAudio::isPlaying(const AudioSource& source) const {
    if (!source.playRequested()) return false;
    if (source.loop) return source.clip != nullptr;  // a looped source with no clip sounds nothing
    const double length = source.clip ? source.clip->length_s() : 0.0;
    // A 2 s clip started at 10 plays at 11.9 but not at 12; without a clip the length is 0, so it
    // has already ended.
    return now() - source.startedAt() < length;
}

std::vector<std::string> HeadlessAudio::playedClips() const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if (e.kind == Kind::Play) out.push_back(e.clip);
    return out;
}

}  // namespace simit

/*
 * Plays registered clips by name through audio sources created on the service's own object.
 * Registration fills the name tables; a play call looks up its name, checks the stored sound
 * switch and hands the clip to a free pool source or to the ambient one. Raised versions of
 * effects are built on first use and cached. The sources must exist before levels can be set,
 * which the creation hook records in a flag.
 */
#include "services/audio_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/per_engine.h"
#include "platform/prefs.h"

namespace {
constexpr float kLevelOn = 0.6f;
constexpr const char* kSoundKey = "soundOn";
// Wraps the handle in a type of its own, by which the per-engine storage finds it.
struct SelectedSource {
    simit::Ref<simit::AudioSource> source;
};
}  // namespace

simit::Ref<simit::AudioSource>& AudioController::audioSourceSelected() {
    return simit::perEngine<SelectedSource>().source;
}

void AudioController::onCreate() {
    simit::GameObject& self = gameObject();
    for (int i = 0; i < audioSourceCount; ++i) self.addComponent<simit::AudioSource>().playOnAwake = false;

    // The object's sources in order: the first is the ambient one, the rest the pool.
    std::vector<simit::AudioSource*> found;
    for (const auto& c : self.components())
        if (auto* s = dynamic_cast<simit::AudioSource*>(c.get())) found.push_back(s);
    audioSourceAmbient = found.empty() ? nullptr : found.front();
    audioSources.clear();
    // Takes at most four sources after the ambient one, so the pool keeps its size even if the
    // object already carried sources of its own.
    for (std::size_t i = 1; i < found.size() && audioSources.size() < static_cast<std::size_t>(audioSourceCount - 1);
         ++i)
        audioSources.emplace_back(found[i]);
    sourcesMade_ = true;
}

// Sets the level whatever the switch says; in a muted start the play methods' own checks keep
// things silent.
void AudioController::onFirstFrame() { SetAllAudioSourceLevelsTo(kLevelOn); }

void AudioController::RegisterSoundEffect(const std::string& name, const std::string& resourcePath) {
    listEffect[name] = simit::resources().load<simit::AudioClip>(resourcePath);
}

void AudioController::RegisterSoundAmbient(const std::string& name, const std::string& resourcePath) {
    listAmbient[name] = simit::resources().load<simit::AudioClip>(resourcePath);
}

// A missing key reads as 1, so sound is on by default, and only a stored 0 means mute.
bool AudioController::isMute() const { return simit::prefs().getInt(kSoundKey, 1) == 0; }

void AudioController::GetFreeAudioSource() {
    // Cleared first, so that when every pool source is busy the caller finds none and drops the
    // effect instead of cutting another short.
    audioSourceSelected() = nullptr;
    for (const auto& source : audioSources)
        if (source && !source->isPlaying()) {
            audioSourceSelected() = source;
            return;
        }
}

void AudioController::PlaySoundEffect(const std::string& name) { PlaySoundEffect(name, 0); }

void AudioController::PlaySoundEffect(const std::string& name, int semitones) {
    const auto it = listEffect.find(name);
    // Checked before the mute switch, so an unregistered name is reported even with sound off.
    if (it == listEffect.end()) {
        simit::log::error("[PEXA] Sound Effect <{0}> is not registered", name);
        return;
    }
    if (isMute()) return;
    GetFreeAudioSource();
    simit::AudioSource* source = audioSourceSelected().get();
    if (!source) {
        simit::log::warning("[PEXA] No free audio source for <{0}>", name);
        return;
    }
    // Zero or negative steps play the original clip. A null clip also skips Pitched, which
    // dereferences it.
    source->clip = semitones > 0 && it->second ? Pitched(name, it->second, semitones) : it->second;
    source->play();
}

const std::shared_ptr<simit::AudioClip>& AudioController::Pitched(const std::string& name,
                                                                  const std::shared_ptr<simit::AudioClip>& clip,
                                                                  int semitones) {
    semitones = std::clamp(semitones, 1, kMaxSemitones);
    PitchedCopies& copies = pitched_[name];
    // A different clip under the same name makes the cached copies stale, so they are all dropped.
    // The list has 25 slots, letting the semitone serve directly as index.
    if (copies.of != clip) {
        copies.of = clip;
        copies.steps.assign(kMaxSemitones + 1, nullptr);
    }
    std::shared_ptr<simit::AudioClip>& raised = copies.steps[static_cast<std::size_t>(semitones)];
    if (!raised) {
        raised = std::make_shared<simit::AudioClip>(*clip);
        // The same samples at a higher rate: the mixer's conversion to the device rate plays them
        // faster, so the sound is higher (and shorter) by 2^(n/12).
        raised->sampleRate = static_cast<int>(std::lround(clip->sampleRate * std::exp2(semitones / 12.0)));
        raised->name = clip->name + "+" + std::to_string(semitones);
    }
    return raised;
}

void AudioController::PlaySoundAmbient(const std::string& name) {
    const auto it = listAmbient.find(name);
    if (it == listAmbient.end()) {
        simit::log::error("[PEXA] Sound Ambient <{0}> is not registered", name);
        return;
    }
    simit::AudioSource* ambient = audioSourceAmbient.get();
    if (!ambient) return;  // made in the creation hook; gone only with the service's object
    // A track already playing carries on instead of starting over when it is asked for again.
    if (ambient->clip == it->second && ambient->isPlaying()) return;
    if (isMute()) return;
    ambient->clip = it->second;
    ambient->loop = true;
    ambient->play();
}

void AudioController::ToggleSound() {
    simit::Prefs& p = simit::prefs();
    // Whatever the file held (a 2, a -1), the switch flips to one of its two values.
    p.setInt(kSoundKey, isMute() ? 1 : 0);
    p.save();
    // Muting lowers the volume without stopping anything, so a running ambient track keeps its
    // place. Unmuting only restores the level; a track refused while muted has to be asked for
    // again.
    SetAllAudioSourceLevelsTo(isMute() ? 0.0f : kLevelOn);
}

void AudioController::SetAllAudioSourceLevelsTo(float value) {
    if (!sourcesMade_) {
        simit::log::error("Audio Controller Instance should be called to register game sounds");
        return;
    }
    for (const auto& source : audioSources)
        if (source) source->setVolume(value);
    if (audioSourceAmbient) audioSourceAmbient->setVolume(value);
}

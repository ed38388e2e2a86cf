// The audio service: short effects on a pool of four sources and one looping
// ambient track on a source of its own, asked for by registered names; owns
// the player's sound switch ("soundOn" in the preferences store).
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "services/singleton.h"

class AudioController : public Singleton<AudioController> {
public:
    static constexpr int audioSourceCount = 5;

    std::vector<simit::Ref<simit::AudioSource>> audioSources;  // the effect pool, searched in index order
    simit::Ref<simit::AudioSource> audioSourceAmbient;
    // The source the last free-source search chose (none when it found none); the current engine's.
    static simit::Ref<simit::AudioSource>& audioSourceSelected();
    std::map<std::string, std::shared_ptr<simit::AudioClip>> listEffect;
    std::map<std::string, std::shared_ptr<simit::AudioClip>> listAmbient;

    void RegisterSoundEffect(const std::string& name, const std::string& resourcePath);
    void RegisterSoundAmbient(const std::string& name, const std::string& resourcePath);
    void PlaySoundEffect(const std::string& name);
    // The same effect `semitones` higher (0 to kMaxSemitones; outside that range it is clamped):
    // a copy of the clip played faster, made once per step and kept.
    void PlaySoundEffect(const std::string& name, int semitones);
    static constexpr int kMaxSemitones = 24;
    void PlaySoundAmbient(const std::string& name);
    void ToggleSound();
    bool isMute() const;
    void GetFreeAudioSource();

protected:
    void onCreate() override;
    void onFirstFrame() override;

private:
    void SetAllAudioSourceLevelsTo(float value);
    const std::shared_ptr<simit::AudioClip>& Pitched(const std::string& name,
                                                     const std::shared_ptr<simit::AudioClip>& clip, int semitones);
    // Raised copies of an effect's clip, by semitone (index 0 unused); made again when the
    // name is registered anew.
    struct PitchedCopies {
        std::shared_ptr<simit::AudioClip> of;
        std::vector<std::shared_ptr<simit::AudioClip>> steps;
    };
    std::map<std::string, PitchedCopies> pitched_;
    bool sourcesMade_ = false;
};

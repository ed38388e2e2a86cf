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
    static inline int audioSourceCount = 5;

    std::vector<simit::Ref<simit::AudioSource>> audioSources;  // the effect pool, searched in index order
    simit::Ref<simit::AudioSource> audioSourceAmbient;
    static inline simit::Ref<simit::AudioSource> audioSourceSelected;
    std::map<std::string, std::shared_ptr<simit::AudioClip>> listEffect;
    std::map<std::string, std::shared_ptr<simit::AudioClip>> listAmbient;

    void RegisterSoundEffect(const std::string& name, const std::string& resourcePath);
    void RegisterSoundAmbient(const std::string& name, const std::string& resourcePath);
    void PlaySoundEffect(const std::string& name);
    void PlaySoundAmbient(const std::string& name);
    void ToggleSound();
    bool isMute() const;
    void GetFreeAudioSource();

protected:
    void onCreate() override;
    void onFirstFrame() override;

private:
    void SetAllAudioSourceLevelsTo(float value);
    bool sourcesMade_ = false;
};

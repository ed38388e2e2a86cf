/*
 * Registers one ambient track and six effects under short names when the object is created, going
 * through AudioController::Instance(), which supplies the audio service even if none exists yet.
 */
#include "services/global_data.h"

#include "services/audio_controller.h"

void GlobalData::onCreate() {
    AudioController& audio = AudioController::Instance();
    audio.RegisterSoundAmbient("ambient", "Sounds/Incidental-music");
    audio.RegisterSoundEffect("button", "Sounds/button_click");
    audio.RegisterSoundEffect("tap", "Sounds/tap");
    audio.RegisterSoundEffect("panel", "Sounds/panel");
    audio.RegisterSoundEffect("fail", "Sounds/fail");
    audio.RegisterSoundEffect("collect", "Sounds/collect");
    audio.RegisterSoundEffect("point", "Sounds/point_increase");
}

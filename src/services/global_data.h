// The bootstrap: placed in the start scene, it registers the game's sounds
// with the audio service when it is created, so every part can afterwards ask
// for a sound by its short name. Main thread only.
#pragma once

#include "services/singleton.h"

class GlobalData : public Singleton<GlobalData> {
protected:
    void onCreate() override;
};

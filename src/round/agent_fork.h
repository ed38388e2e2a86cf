// The fork: rests three radii out along the base direction, creeps in during
// each swing (the round controller sends it), aims at the swinging bagel and
// retreats for a continue.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class AgentFork : public simit::Component {
public:
    simit::Ref<simit::GameObject> shadow;  // scene

    void ResetPosition();
    void HideForContinue();

protected:
    void onCreate() override;
    void onFrame() override;
};

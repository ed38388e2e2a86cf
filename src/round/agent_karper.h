// The treat dropped once per swing on the far side of the waiting bagel, with
// its ground shadow that follows it.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/render.h"

class AgentKarper : public simit::Component {
public:
    simit::Ref<simit::SpriteRenderer> shadow;
    simit::Ref<simit::GameObject> container;  // set in the template: the part whose rotation the shadow follows

    void CreateShadow();

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

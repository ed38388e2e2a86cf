// One tea glass on its plate: dropped onto a spot behind the waiting bagel,
// slid aside when it stands in the way, and given a new plate when the player
// picks another plate skin.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/resources.h"

class AgentGlass : public simit::Component {
public:
    simit::Ref<simit::GameObject> plate;  // set in the template

    void PlaceStartingPosition();
    void MoveSomewhereSafe();
    void UpdatePlate(const simit::TemplateRef& templatePlate);

protected:
    void onTriggerEnter(simit::Collider& other) override;

private:
    simit::Vector3 FindBasePositionForGlass();
    simit::Vector3 FindMovePosition();
};

// One tea glass on its plate.
#include "round/agent_glass.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/portable_math.h"
#include "round/game_controller.h"

using namespace simit;

// Picks a spot 1.5 to 5 RADIUS_RANGE from the waiting bagel. Adding kPi turns the angle to the
// side opposite the base direction, and u spreads it by up to one and a half swing amounts either
// way. The two draws are separate statements, so their order, and with it the spot a given random
// sequence yields, is fixed.
Vector3 AgentGlass::FindBasePositionForGlass() {
    const GameData& d = GameController::Instance().gameData;
    const float k = simit::random().range(1.5f, 5.0f);
    const float u = simit::random().range(-GameData::SWING_ROTATION_AMOUNT, GameData::SWING_ROTATION_AMOUNT);
    const float a = d.directionRadian + u * 1.5f + kPi;
    const float r = GameData::RADIUS_RANGE * k;
    return {d.posSimitWaiting.x + r * portable::sin(a), 0, d.posSimitWaiting.z + r * portable::cos(a)};
}

// Steps 2 to 3 RADIUS_RANGE from where the glass stands now, not from the bagel, within a narrower
// spread. The new spot is not checked against other glasses.
Vector3 AgentGlass::FindMovePosition() {
    const GameData& d = GameController::Instance().gameData;
    const float k = simit::random().range(2.0f, 3.0f);
    const float u = simit::random().range(-GameData::SWING_ROTATION_AMOUNT, GameData::SWING_ROTATION_AMOUNT);
    const float a = d.directionRadian + u * 0.8f + kPi;
    const float r = GameData::RADIUS_RANGE * k;
    const Vector3 p = transform().position();
    return {p.x + r * portable::sin(a), 0, p.z + r * portable::cos(a)};
}

void AgentGlass::PlaceStartingPosition() {
    const Vector3 spot = FindBasePositionForGlass();
    const float timeAction = GameController::Instance().gameData.timeAction;
    transform().setPosition(spot + Vector3(0, 4 * GameData::RADIUS_RANGE, 0));
    // The random delay staggers the drops of several glasses: with a timeAction of 0.5 each starts
    // 0 to 1 later and falls for 5.
    const float delay = simit::random().range(0.0f, 2 * timeAction);
    tweens().move(transform(), spot, timeAction * 10).setDelay(delay);
}

void AgentGlass::MoveSomewhereSafe() {
    const Vector3 to = FindMovePosition();
    const float timeAction = GameController::Instance().gameData.timeAction;
    const float delay = simit::random().range(0.0f, timeAction);
    tweens().move(transform(), to, timeAction * 10).setDelay(delay);
}

void AgentGlass::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag("Plate")) return;
    tweens().kill(transform());  // this glass stops where it is; the touched one slides away
    // The touched glass may meet another plate on its way, and the same handler then passes the
    // push on. A tagged object without an AgentGlass stops this glass but is not moved.
    if (AgentGlass* touched = o.getComponent<AgentGlass>()) touched->MoveSomewhereSafe();
}

void AgentGlass::UpdatePlate(const TemplateRef& templatePlate) {
    GameObject* old = plate.get();
    Transform* parent = old ? old->transform().parent() : &transform();
    const Vector3 where = old ? old->transform().position() : transform().position();
    // The new plate is made before the old one is destroyed, so a failure leaves the glass as it
    // was. Parent and position were read above, while the old plate still existed.
    GameObject* made = resources().instantiate(templatePlate, scene());
    if (!made) {
        // A missing plate template keeps the plate the glass has (the resource store logged it).
        log::warning("glass plate not replaced: no plate template");
        return;
    }
    if (old) scene().destroy(*old);
    plate = made;
    made->transform().setParent(parent, true);
    made->transform().setPosition(where);
    made->transform().setLocalScale({1, 1, 1});
}

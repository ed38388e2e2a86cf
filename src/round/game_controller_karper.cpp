// The treat of each swing: where it drops and how it falls.
#include <cmath>

#include "platform/engine.h"
#include "platform/portable_math.h"
#include "round/agent_karper.h"
#include "round/game_controller.h"

using namespace simit;

void GameController::CreateKarper() {
    // From the run's table, not the shared generator: the same treats for every player of a
    // table, however their crumbs and glasses drew.
    const float u = tableRandom_.range(-GameData::SWING_ROTATION_AMOUNT, GameData::SWING_ROTATION_AMOUNT);
    const float k = tableRandom_.range(0.4f, 0.9f);
    // On the far side of the waiting bagel, within the leap's reach.
    const float a = gameData.directionRadian + (u * 0.8f + kPi);
    const float d = GameData::RADIUS_RANGE * k;
    const Vector3& w = gameData.posSimitWaiting;
    const Vector3 ground(w.x + d * portable::sin(a), w.y, w.z + d * portable::cos(a));
    tape_.trace().add(RunTrace::Event::SwingStarted, tape_.frame(),
                      {gameData.round(), gameData.timeAction, gameData.directionRadian, ground.x, ground.y, ground.z});

    GameObject* o = resources().instantiate(templateKarper, scene());
    if (!o) return;  // the resource store has logged the missing template
    AgentKarper* karper = o->getComponent<AgentKarper>();
    o->transform().setParent(containerGAME ? &containerGAME->transform() : nullptr, true);
    o->setName("KARPER");
    if (karper) karper->CreateShadow();

    o->transform().setPosition(ground + Vector3(0, 10, 0));
    tweens().move(o->transform(), ground, GameData::SWING_ROTATION_AMOUNT * 0.5f);
    if (Transform* spin = o->transform().child(0))
        tweens().rotateBy(*spin, {0, 360, 0}, 2).setEase(Ease::Linear).setLoops(-1);
}

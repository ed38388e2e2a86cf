// The fork: rest point, retreat for a continue, and its aim.
#include "round/agent_fork.h"

#include "platform/engine.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"

using namespace simit;

namespace {
// Three radii from the waiting bagel along the base direction, at height 3.
Vector3 restPoint(const GameData& d) {
    const Vector3& w = d.posSimitWaiting;
    const Vector3& m = d.posSimitMoving;
    return {m.x - (w.x - m.x) * 2, 2 * GameData::BAGEL_Y_POS, m.z - (w.z - m.z) * 2};
}
}  // namespace

void AgentFork::onCreate() { ResetPosition(); }

void AgentFork::ResetPosition() { transform().setPosition(restPoint(GameController::Instance().gameData)); }

void AgentFork::HideForContinue() {
    tweens().move(transform(), restPoint(GameController::Instance().gameData), 1.0f);
}

void AgentFork::onFrame() {
    GameController& gc = GameController::Instance();
    GameObject* shadowObject = shadow.get();
    if (gc.gameState != GameController::GameState::Hunted) {
        // Halfway to the swinging bagel: the aim sways with the swing; during a lunge it is kept.
        if (AgentSimit* active = gc.simitActive()) {
            const Vector3 m = (active->transform().position() + gc.gameData.posSimitMoving) * 0.5f;
            transform().lookAt(m, kUp);
            if (shadowObject) shadowObject->transform().lookAt({m.x, 0, m.z}, kUp);
        }
    }
    if (shadowObject) {
        const Vector3 p = transform().position();
        shadowObject->transform().setPosition({p.x, 0, p.z});
    }
}

// The play loop of one swing: the per-frame dispatch, the swing itself, the
// touch poll, the tap, the end of the leap, the fork's hunt and the catch.
#include "round/game_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/portable_math.h"
#include "round/agent_fork.h"
#include "round/agent_karper.h"
#include "round/agent_simit.h"
#include "services/audio_controller.h"

using namespace simit;

namespace {
// The "collect" sound climbs a semitone per catch and holds at an octave up.
constexpr int kCollectPitchSteps = 12;
}  // namespace

AgentSimit* GameController::simitActive() const {
    return simits[static_cast<std::size_t>(gameData.indexActiveSimit)].get();
}

AgentSimit* GameController::simitInactive() const {
    return simits[static_cast<std::size_t>(gameData.indexInactiveSimit())].get();
}

void GameController::onFrame() {
    tape_.frameBegins(engine().time().deltaTime);
    // Checked before the swing, so a replay that missed an entry is stopped before this frame can
    // act on it.
    if (tape_.overdue()) ReplayLeftItsRecord();
    if (gameState == GameState::Moving) {
        UpdateTablePositions();
    } else if (gameState == GameState::Swinging) {
        HandleSwing();
        CheckTap();
    }
    // Read again: a tap in this frame turned Swinging into Moving and the camera still follows.
    if (gameState != GameState::Menu) UpdateCameraPosition();
}

void GameController::HandleSwing() {
    gameData.elapsedTime += engine().time().deltaTime;
    constexpr float pi = 3.1415927f;
    // The sine's argument is elapsedTime / timeAction times a quarter of pi, so the offset peaks
    // at 2 timeActions, is back at zero at 4 and completes a full cycle at 8.
    gameData.directionDelta =
        GameData::SWING_ROTATION_AMOUNT * portable::sin(gameData.elapsedTime / gameData.timeAction * 0.5f * pi * 0.5f);
    // The position is rebuilt from the angle each frame, not added to the last one, so uneven
    // steps cannot pull the bagel off its circle.
    if (AgentSimit* active = simitActive())
        active->transform().setPosition(gameData.CirclePoint(gameData.directionRadian + gameData.directionDelta));
}

void GameController::CheckTap() {
    // A replay taps only from its tape, on the frame the tap is due; the return keeps the player's
    // touches out of the run.
    if (tape_.playing()) {
        if (tape_.due(Replay::Action::Tap)) {
            tape_.take();
            UserTapped();
        }
        return;
    }
    if (tape_.mode() == RunTape::Mode::Stopped) return;  // a skipped replay plays on untouched under the fade
    int count = 0;
    for (const Touch& t : engine().input().touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) ++count;
    if (count >= 1) UserTapped();
}

// Turns the swing into a leap. The tap goes on the tape and the trace first, while the active
// bagel still stands where the swing left it.
void GameController::UserTapped() {
    tape_.tapped(engine().time().deltaTime);
    if (AgentSimit* active = simitActive())
        tape_.trace().add(RunTrace::Event::Tapped, tape_.frame(), active->transform().position());
    // ActivateFork's completion callback reads this flag and gives up the hunt when it is set.
    didUserTapInTime = true;
    if (AgentFork* f = fork.get()) tweens().kill(f->transform());  // the fork halts where it is
    if (moments.forkStopped) moments.forkStopped(false);
    gameState = GameState::Moving;
    AgentSimit* active = simitActive();
    AgentSimit* waiting = simitInactive();
    if (active && waiting) {
        const Vector3 w = waiting->transform().position();
        // The active bagel's position mirrored through the waiting one: from x = 1 over a bagel at
        // x = 3 it lands at x = 5, as far beyond as it started before.
        const Vector3 target = w + (w - active->transform().position());
        active->TriggerMove(target);
        waiting->isRotating = false;
    }
    AudioController::Instance().PlaySoundEffect("tap");
}

// Both bagel positions in gameData must be set before this call. The order matters: CreateKarper
// places the treat by the new direction, and CreateKarper and ActivateFork both read the new
// timeAction.
void GameController::StartSwing() {
    gameState = GameState::Swinging;
    gameData.elapsedTime = 0;
    gameData.UpdateBaseDirection();
    gameData.UpdateTimeAction();
    CreateKarper();
    if (!isFreeRound) ActivateFork();
    // Cleared only after the check above, so a free round spares the player the fork for one
    // swing; the next one sends it.
    isFreeRound = false;
    didUserTapInTime = false;
    didUserCollectedItem = false;
}

// The end of the leap. KarperCollected must have run by now for the leap to count as a catch;
// otherwise it is a miss.
void GameController::SimitActionCompleted() {
    if (didUserCollectedItem) {
        // The landed bagel becomes the new centre and the one leapt over the new swinger. Both
        // positions are read before the index flips, because simitActive and simitInactive trade
        // places with it.
        gameData.posSimitWaiting = simitActive()->transform().position();
        gameData.posSimitMoving = simitInactive()->transform().position();
        gameData.indexActiveSimit = 1 - gameData.indexActiveSimit;
        simitInactive()->Deactivate();
        simitActive()->Activate();
        tape_.trace().add(RunTrace::Event::Landed, tape_.frame(), gameData.posSimitWaiting);
        StartSwing();
        CheckGlassPositions();
        return;
    }
    // A miss: the bagel stays where it landed, the treat where it lies, the state at Moving.
    if (!LossAllowed(Replay::Action::Missed)) return;
    // Reached only when LossAllowed agreed, so a replay that has left its record or was skipped
    // shows no miss and ends no session here.
    if (moments.missed) moments.missed();
    AudioController::Instance().PlaySoundEffect("fail");
    EndGameSession();
}

void GameController::ActivateFork() {
    AgentFork* f = fork.get();
    if (!f) return;
    const Vector3& w = gameData.posSimitWaiting;
    const Vector3& m = gameData.posSimitMoving;
    // A quarter of the bagels' distance beyond the swinging one's starting point, away from the
    // waiting one: with the waiting bagel at x = 0 and the other at x = 4, the mark is at x = 5.
    const Vector3 mark(m.x - (w.x - m.x) * 0.25f, 2 * GameData::BAGEL_Y_POS, m.z - (w.z - m.z) * 0.25f);
    if (moments.forkSent) moments.forkSent(f->transform().position(), mark, 24 * gameData.timeAction);
    Ref<GameController> self(this);
    // The fork's flight is the player's time limit: 24 timeActions are three full swing cycles of
    // 8 each.
    tweens()
        .move(f->transform(), mark, 24 * gameData.timeAction)
        .setEase(Ease::OutCubic)
        .onComplete([self] {
            GameController* gc = self.get();
            if (!gc || gc->didUserTapInTime) return;
            if (!gc->LossAllowed(Replay::Action::Hunted)) return;
            // Leaving Swinging stops both HandleSwing and CheckTap, so no tap can save the bagel
            // from here on.
            gc->gameState = GameState::Hunted;
            if (gc->moments.forkStopped) gc->moments.forkStopped(true);
            AgentSimit* active = gc->simitActive();
            AgentFork* fk = gc->fork.get();
            if (active) tweens().kill(active->transform());
            // It draws back, then lunges; the run ends at once, without waiting for the lunge.
            if (active && fk)
                tweens().move(fk->transform(), active->transform().position(), 2 * gc->gameData.timeAction)
                    .setEase(Ease::InBack);
            AudioController::Instance().PlaySoundEffect("fail");
            gc->EndGameSession();
        });
}

// Called for a catch, and by ApplyContinue for a treat left over from a miss. The catch counts at
// once, but SCORE rises only when the flight to the badge ends, half a second later.
void GameController::KarperCollected(GameObject& karperObject) {
    tape_.trace().add(RunTrace::Event::Caught, tape_.frame(), karperObject.transform().position());
    didUserCollectedItem = true;
    ++catchesThisRun_;
    if (moments.caught) moments.caught(karperObject.transform().position());
    Camera* cam = cameraMain.get();
    GameObject* badge = canvasKarper.get();
    if (!cam) return;
    Transform& camT = cam->transform();
    const Vector3 badgePos = badge ? badge->transform().position() : camT.position() + camT.forward();
    // A fifth of the way from the camera to the badge, in the camera's own space: a badge 10 units
    // off gives an end 2 units off, on the same line of sight. A local target stays right while
    // the camera moves.
    const Vector3 flightEnd = camT.inverseTransformPoint(camT.position() + (badgePos - camT.position()) * 0.2f);

    AgentKarper* karper = karperObject.getComponent<AgentKarper>();
    Transform& kt = karperObject.transform();
    kt.setParent(&camT, true);  // from now on it moves with the camera

    tweens().moveLocal(kt, flightEnd, 0.5f).setEase(Ease::OutCubic);
    if (karper && karper->shadow) tweens().fade(*karper->shadow, karper->shadow->color, 0.0f, 0.45f);
    Ref<GameController> self(this);
    Ref<GameObject> karperRef(&karperObject);
    tweens()
        .scale(kt, Vector3(0.02f), 0.5f)
        .setEase(Ease::OutCubic)
        .onComplete([self, karperRef] {
            GameController* gc = self.get();
            GameObject* k = karperRef.get();
            if (!gc || !k) return;
            // CreateKarper set this spin to loop without end, so it has to be killed before its
            // object is destroyed. The shadow hangs on an object of its own and is destroyed
            // separately.
            if (Transform* spin = k->transform().child(0)) tweens().kill(*spin);
            tweens().kill(k->transform());
            if (auto* agent = k->getComponent<AgentKarper>(); agent && agent->shadow)
                scene().destroy(agent->shadow->gameObject());
            scene().destroy(*k);
            if (GameObject* b = gc->canvasKarper.get())
                tweens().punchScale(b->transform(), Vector3(1200, 1200, 1200), 0.25f, 10, 1);
            gc->gameData.SCORE += 1;
            gc->tape_.trace().add(RunTrace::Event::PointLanded, gc->tape_.frame(),
                                  {static_cast<float>(gc->gameData.SCORE)});
            if (Text* label = gc->textScore.get()) label->text = std::to_string(gc->gameData.SCORE);
            if (gc->moments.pointLanded) gc->moments.pointLanded(gc->gameData.SCORE);
        });
    // A semitone up per catch in the run, up to an octave.
    AudioController::Instance().PlaySoundEffect("collect", std::min(catchesThisRun_ - 1, kCollectPitchSteps));
}

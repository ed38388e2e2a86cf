#include "app/feel/round_feel.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/haptics.h"
#include "platform/resources.h"
#include "platform/transform.h"
#include "round/game_controller.h"
#include "services/audio_controller.h"

namespace simit::app {

void RoundFeel::onFirstFrame() { startRoutine(*this, drive()); }

Routine RoundFeel::drive() {
    for (;;) {
        co_await nextFrame();
        afterPlay(GameController::Instance());
        co_await endOfFrame();
        jolt.afterDrawing();
    }
}

void RoundFeel::afterPlay(GameController& gc) {
    const float dt = engine().time().deltaTime;
    const Screen& screen = engine().screen();
    Camera* cam = gc.cameraMain.get();
    burst.step(dt, cam ? &cam->transform() : nullptr);
    plusOne.step(dt);
    badge.step(dt, screen);
    forkWarning.step(dt, screen);
    guide.step(dt, gc);
    hand.step(dt, gc, screen);
    jolt.beforeDrawing(dt);
}

void RoundFeel::pulse(int duration_ms, float strength) const {
    if (!vibration || AudioController::Instance().isMute() || GameController::Instance().isReplaying()) return;
    if (Haptics* h = engine().get<Haptics>()) h->pulse(duration_ms, strength);
}

RoundFeel& addRoundFeel(Scene& scene, const RoundFeelParts& p) {
    RoundFeel& feel = scene.createObject("RoundFeel").addComponent<RoundFeel>();
    feel.burst.build(scene, p.playRoot.transform(), resources().sprite("Sprites/susam"));
    feel.plusOne.attach(p.plusOnes, &p.score);
    feel.badge.attach(&p.badge, &p.score, &p.camera);
    feel.jolt.build(scene, p.camera);
    feel.forkWarning.attach(p.forkMark, &p.fork, p.forkShadow, &p.camera);
    feel.guide.build(scene, p.playRoot.transform());
    feel.hand.attach(p.tutorialHand, p.tutorialFrames, &p.camera);

    Ref<RoundFeel> f(&feel);
    RoundMoments& m = p.controller.moments;
    m.runStarted = [f] {
        if (RoundFeel* r = f.get()) {
            r->guide.runStarted();
            r->hand.setWanted(!GuideLine::retired());
            r->forkWarning.stopped();
        }
    };
    m.caught = [f](Vector3 where) {
        if (RoundFeel* r = f.get()) {
            r->burst.burst(where);
            r->plusOne.pop();
            r->pulse(RoundFeel::kCatchPulse_ms, 0.45f);
        }
    };
    m.pointLanded = [f](int score) {
        if (RoundFeel* r = f.get()) {
            r->badge.pointLanded();
            // A replay's points are not the player's: the guide retires on their own runs.
            if (!GameController::Instance().isReplaying()) r->guide.pointLanded(score);
        }
    };
    m.missed = [f] {
        if (RoundFeel* r = f.get()) {
            r->jolt.start();
            r->pulse(RoundFeel::kLossPulse_ms, 1.0f);
        }
    };
    m.forkSent = [f](Vector3, Vector3, float duration) {
        if (RoundFeel* r = f.get()) r->forkWarning.sent(duration);
    };
    m.forkStopped = [f](bool reached) {
        if (RoundFeel* r = f.get()) {
            r->forkWarning.stopped();
            if (reached) r->pulse(RoundFeel::kLossPulse_ms, 1.0f);
        }
    };
    return feel;
}

}  // namespace simit::app

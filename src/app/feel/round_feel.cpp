/*
 * The controller's moments set effects off, and one endless routine moves them on frame by frame.
 * addRoundFeel builds or attaches every effect before it installs the listeners, so a moment finds
 * its effect ready. The listeners hold a Ref and test it on each call instead of keeping a bare
 * pointer to the component.
 */
#include "app/feel/round_feel.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/resources.h"
#include "platform/transform.h"
#include "round/game_controller.h"

namespace simit::app {

void RoundFeel::onFirstFrame() { startRoutine(*this, drive()); }

Routine RoundFeel::drive() {
    for (;;) {
        co_await nextFrame();
        afterPlay(GameController::Instance());
        // The jolt's camera offset exists only between afterPlay and the line after this wait, so
        // anything that reads the camera in between sees the shaken position.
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
    // Last, because it moves the camera: the burst, badge and hand above work from the unshaken
    // view.
    jolt.beforeDrawing(dt);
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
            // Decided once per run, so a guide that retires during this run still leaves the hand
            // wanted until the next one starts.
            r->hand.setWanted(!GuideLine::retired());
            r->forkWarning.stopped();
        }
    };
    m.caught = [f](Vector3 where) {
        if (RoundFeel* r = f.get()) {
            r->burst.burst(where);
            r->plusOne.pop();
        }
    };
    m.pointLanded = [f](int score) {
        if (RoundFeel* r = f.get()) {
            r->badge.pointLanded();
            r->guide.pointLanded(score);
        }
    };
    m.missed = [f] {
        if (RoundFeel* r = f.get()) r->jolt.start();
    };
    // The two positions are ignored; the warning needs only the duration.
    m.forkSent = [f](Vector3, Vector3, float duration) {
        if (RoundFeel* r = f.get()) r->forkWarning.sent(duration);
    };
    m.forkStopped = [f](bool) {
        if (RoundFeel* r = f.get()) r->forkWarning.stopped();
    };
    return feel;
}

}  // namespace simit::app

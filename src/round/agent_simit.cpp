// One bagel: trigger sphere, ground shadow, pooled crumb trail, the look of
// its two roles and the leap.
#include "round/agent_simit.h"

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"
#include "round/game_controller.h"

using namespace simit;

// Builds a bagel's physics, shadow and crumbs in code, then keeps them in step with it from the
// frame and physics hooks. Activate and Deactivate switch it between the swinging and the waiting
// role, and both begin by stopping its running tweens. A tap leads to TriggerMove, whose tween
// reports the landing to GameController, while the trigger reports a treat touched on the way. The
// shadow and crumbs are not children of the bagel, so they have to be moved and destroyed
// separately.
void AgentSimit::onCreate() {
    auto& sphere = gameObject().addComponent<SphereCollider>();
    sphere.radius = 1.25f;
    sphere.isTrigger = true;
    gameObject().setTag("Simit");
    auto& body = gameObject().addComponent<Rigidbody>();
    body.useGravity = false;
    body.isKinematic = true;

    GameObject& shadowObject = scene().createObject();
    auto& shadowRenderer = shadowObject.addComponent<SpriteRenderer>();
    // A sibling of the bagel, so the waiting role's growth to 1.25 does not scale the shadow too.
    shadowObject.transform().setParent(transform().parent(), true);
    shadowRenderer.sprite = resources().sprite("Sprites/shadow");
    tweens().rotate(shadowObject.transform(), eulerDegrees(0, 0, 90), 0);
    shadowObject.transform().setLocalScale({3, 1, 1});
    shadow = &shadowRenderer;

    // The whole pool is made here, out of view, and only moved afterwards.
    const Vector3 outOfView(0, 100, 0);
    GameObject& first = scene().createObject();
    auto& firstRenderer = first.addComponent<SpriteRenderer>();
    firstRenderer.sprite = resources().sprite("Sprites/susam");
    first.transform().setPosition(outOfView);
    sesames[0] = &firstRenderer;
    for (int i = 1; i < SESAME_COUNT; ++i) {
        GameObject& copy = scene().instantiate(first);
        copy.transform().setPosition(outOfView);
        sesames[static_cast<std::size_t>(i)] = copy.getComponent<SpriteRenderer>();
    }
}

// This work waits for the first frame because CreateSimits names the bagel after adding this
// component, and the controller makes the crumb container after the first pair. Crumb 7 of SIMIT_0
// becomes "SESAME_(SIMIT_0)_7".
void AgentSimit::onFirstFrame() {
    const std::string& name = gameObject().name();
    if (SpriteRenderer* s = shadow.get()) s->gameObject().setName(name + "_shadow");
    GameObject* container = GameController::Instance().containerSesame.get();
    for (int i = 0; i < SESAME_COUNT; ++i) {
        SpriteRenderer* crumb = sesames[static_cast<std::size_t>(i)].get();
        if (!crumb) continue;
        if (container) crumb->transform().setParent(&container->transform(), true);
        crumb->gameObject().setName("SESAME_(" + name + ")_" + std::to_string(i));
    }
}

void AgentSimit::onFrame() {
    Transform& t = transform();
    // Set in the waiting role; UserTapped clears it so the bagel does not turn after its leaping
    // partner.
    if (isRotating)
        if (AgentSimit* partner = pair.get()) t.lookAt(partner->transform().position(), kUp);
    if (SpriteRenderer* s = shadow.get()) {
        const Vector3 p = t.position();
        Transform& st = s->transform();
        st.setPosition({p.x, 0.01f, p.z});
        st.setRotation(t.rotation() * eulerDegrees(90, 0, 0));  // lies flat, turns with the bagel
    }
}

void AgentSimit::onPhysicsStep() {
    Random& rng = simit::random();
    if (rng.range(0, 10) != 0) return;  // one step in ten drops a crumb
    const Vector3 p = transform().position();
    const float a = rng.range(-1.0f, 1.0f);
    const float b = rng.range(-1.0f, 1.0f);
    const int k = rng.range(0, 360);
    if (SpriteRenderer* crumb = sesames[static_cast<std::size_t>(sesameIndex)].get()) {
        Transform& ct = crumb->transform();
        // The crumb lands up to 1 unit from the bagel on either axis and at height 0, whatever the
        // bagel's own height.
        ct.setPosition({p.x + a, 0, p.z + b});
        ct.setRotation(eulerDegrees(90, static_cast<float>(k), 0));
    }
    sesameIndex = (sesameIndex + 1) % SESAME_COUNT;  // the oldest crumb is reused
}

void AgentSimit::Activate() {
    tweens().kill(transform());
    isActive = true;
    isRotating = false;
    tweens().scale(transform(), {1, 1, 1}, 0.25f).setEase(Ease::Linear);
    const float timeAction = GameController::Instance().gameData.timeAction;
    // The spin loops until the tweens are killed and keeps the timeAction read here. After a catch
    // that is the previous swing's value, as StartSwing updates it later.
    tweens().rotateBy(transform(), {0, 360, 0}, 4 * timeAction).setEase(Ease::Linear).setLoops(-1);
}

void AgentSimit::Deactivate() {
    tweens().kill(transform());
    isActive = false;
    isRotating = true;
    tweens().kill(transform());
    tweens().scale(transform(), {1.25f, 1.25f, 1.25f}, 0.25f).setEase(Ease::Linear);
    const float timeAction = GameController::Instance().gameData.timeAction;
    tweens().rotate(transform(), identityRotation(), timeAction).setEase(Ease::Linear);
    if (AgentSimit* partner = pair.get()) transform().lookAt(partner->transform().position(), kUp);
}

void AgentSimit::StopAnimations() { tweens().kill(transform()); }

void AgentSimit::TriggerMove(Vector3 target) {
    tweens().kill(transform());  // the spin and any scale tween stop
    // The tween works in the parent's space, while UserTapped derives the target from world
    // positions; the two agree as long as the parent has no offset, turn or scale.
    tweens().moveLocal(transform(), target, 0.75f).onComplete([] {
        GameController::Instance().SimitActionCompleted();
    });
}

void AgentSimit::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag("Karper")) return;
    other.isTrigger = false;
    // A touch during the leap sets the caught flag that SimitActionCompleted reads at landing to
    // tell a catch from a miss.
    GameController::Instance().KarperCollected(o);
}

void AgentSimit::DestroyAndRemoveFromGame() {
    if (SpriteRenderer* s = shadow.get()) scene().destroy(s->gameObject());
    for (auto& crumb : sesames)
        if (SpriteRenderer* c = crumb.get()) scene().destroy(c->gameObject());
    scene().destroy(gameObject());
}

// The treat and its ground shadow.
#include "round/agent_karper.h"

#include "platform/engine.h"

using namespace simit;

void AgentKarper::CreateShadow() {
    // At the top of the hierarchy: the treat itself may fly off under the camera.
    GameObject& o = scene().createObject();
    auto& renderer = o.addComponent<SpriteRenderer>();
    renderer.sprite = resources().sprite("Sprites/shadow");
    o.transform().setLocalScale({1.5f, 0.5f, 0.5f});
    shadow = &renderer;
}

void AgentKarper::onFirstFrame() {
    if (SpriteRenderer* s = shadow.get()) s->gameObject().setName("KARPER_SHADOW");
}

void AgentKarper::onFrame() {
    SpriteRenderer* s = shadow.get();
    if (!s) return;
    const Vector3 p = transform().position();
    Transform& st = s->transform();
    st.setPosition({p.x, 0.01f, p.z});
    const Quaternion spin = container ? container->transform().rotation() : transform().rotation();
    st.setRotation(spin * eulerDegrees(90, 0, 0));
}

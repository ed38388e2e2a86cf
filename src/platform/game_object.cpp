#include "platform/game_object.h"

#include "platform/scene.h"

namespace simit {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = active_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree depends on this flag alone
    activeInHierarchy_ = now;
    for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::markSurviveSceneLoad() {
    // Only a root object can survive on its own; a child goes with its root.
    if (transform_.parent()) transform_.setParent(nullptr);
    survives_ = true;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.componentAdded(ref);
}

}  // namespace simit

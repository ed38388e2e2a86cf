#include "platform/game_object.h"

#include "platform/scene.h"

namespace simit {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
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

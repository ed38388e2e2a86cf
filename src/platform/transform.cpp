/*
 * Keeps local placement as the truth and derives the world matrix, rotation and scale from it
 * lazily. Setters mark the subtree stale, and world queries go through refreshWorld(), which
 * brings the parent up to date first. World setters convert into the parent's space and then use
 * the local setters.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/game_object.h"

namespace simit {

void Transform::markSubtreeMoved() {
    // Set before the children are visited; a stale parent with a fresh child would break the early
    // stop in markMoved().
    stale_ = true;
    for (Transform* child : children_) child->markMoved();
}

void Transform::refreshWorld() const {
    if (!stale_) return;
    // A point is scaled, then rotated, then moved: with scale 2, no rotation and position (5,0,0),
    // local (1,0,0) lands at (7,0,0).
    const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.0f), localScale_);
    if (parent_) {
        parent_->refreshWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

const Matrix4& Transform::localToWorld() const {
    refreshWorld();
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vector3(parent_->localToWorld() * Vector4(localPosition_, 1.0f));
}

void Transform::setPosition(const Vector3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& world) {
    // Solves parent * local = world for local; normalizing removes rounding drift.
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

Vector3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    return Vector3(localToWorld() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocal() * Vector4(world, 1.0f));
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    // Refuses itself and its own descendants, since a cycle would make the walks up the parents
    // endless.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
    // World placement is read while the old parent is still linked.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markMoved();
    owner_.refreshActiveInHierarchy();
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        if (parent_) {
            const Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent of scale 2 becomes local 3; a zero parent axis gives 0
            // instead of a division by zero.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
        } else {
            setLocalScale(worldScale);
        }
    }
}

}  // namespace simit

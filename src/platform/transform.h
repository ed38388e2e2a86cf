// Transform of a scene object: local position, rotation and scale under an
// optional parent. World placement is computed from the parent chain when it
// is first asked for and kept until the object or one of its ancestors moves
// (a change marks the whole subtree stale, so a query walks up only to the
// first fresh ancestor). Main thread only. The parent outlives its children
// (destroying a parent destroys its children), so the raw parent and child
// pointers stay valid.
#pragma once

#include <vector>

#include "platform/math.h"

namespace simit {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local placement, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        markMoved();
    }
    void setLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        markMoved();
    }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        markMoved();
    }
    Vector3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(eulerDegrees(e)); }

    // World placement.
    Vector3 position() const;
    void setPosition(const Vector3& world);
    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(const Vector3& e) { setRotation(eulerDegrees(e)); }
    // Product of the scales up the chain, ignoring rotation (an approximation under rotated parents).
    Vector3 lossyScale() const;

    const Matrix4& localToWorld() const;
    Matrix4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 forward() const { return rotation() * kForward; }
    Vector3 up() const { return rotation() * kUp; }
    Vector3 right() const { return rotation() * kRight; }

    // Turns so that the forward axis points at `target` (world), with `worldUp` as up.
    void lookAt(const Vector3& target, const Vector3& worldUp = kUp);

    // Hierarchy. setParent keeps the world placement unless told otherwise.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorld = true);
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    bool isChildOf(const Transform* ancestor) const;

private:
    friend class Scene;
    void detachChild(Transform* child);
    // Marks this transform and its subtree stale. A stale transform's subtree is
    // stale too, so the walk stops at the first one already marked.
    void markMoved() {
        if (!stale_) markSubtreeMoved();
    }
    void markSubtreeMoved();
    void refreshWorld() const;

    GameObject& owner_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World placement, valid while !stale_.
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool stale_ = true;
};

}  // namespace simit

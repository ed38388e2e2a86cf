// Trigger volumes and ray casts. Colliders (spheres and boxes) are components;
// the Physics step, run by the frame loop every 0.02 s of game time after the
// per-step hooks, finds pairs of colliders on active objects that start to
// overlap while at least one of the two is a trigger, and tells every
// component of both objects once (onTriggerEnter). A pair that stays
// overlapping reports nothing more; one that separates and meets again
// reports again. Rigid bodies are kinematic markers: nothing here moves an
// object. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace simit {

class GameObject;
class Scene;

class Collider : public Component {
public:
    ComponentKind kind() const override { return ComponentKind::Collider; }
    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // local units

    enum class Shape { Sphere, Box };
    virtual Shape shape() const = 0;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // local units, scaled by the largest axis of the object's scale
    Shape shape() const override { return Shape::Sphere; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<SphereCollider>(*this); }
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};  // local units
    Shape shape() const override { return Shape::Box; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<BoxCollider>(*this); }
};

class Rigidbody : public CloneableComponent<Rigidbody> {
public:
    bool isKinematic = true;
    bool useGravity = false;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0};
    float distance = 0;
};

class Physics {
public:
    Physics() { overlapping_.reserve(256); current_.reserve(256); volumes_.reserve(128); }

    // Detects new overlaps among the scene's active colliders and reports them.
    void step(Scene& scene);
    // Nearest collider on an active object hit by the ray (triggers included).
    std::optional<RaycastHit> raycast(Scene& scene, const Ray& ray, float maxDistance = 1e30f) const;

    static bool overlaps(const Collider& a, const Collider& b);

    // A collider's volume in world space: a sphere (centre, radius) or a box (its
    // local-to-world matrix, the inverse, the half size).
    struct WorldVolume {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        bool trigger = false;
        bool sphere = true;
        Vector3 centre{0};
        float radius = 0;
        Matrix4 toWorld{1.0f};
        Matrix4 toLocal{1.0f};
        Vector3 half{0};
    };

private:
    struct Pair {
        const void* a;
        const void* b;
        bool operator==(const Pair&) const = default;
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
    };
    std::vector<Pair> overlapping_;  // sorted
    std::vector<Pair> current_;
    std::vector<WorldVolume> volumes_;  // this step's usable colliders, each placed once
    std::vector<Ref<Collider>> enterA_, enterB_;
};

}  // namespace simit

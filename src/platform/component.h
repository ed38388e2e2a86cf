// Components: the behaviour attached to a scene object. The engine calls the
// hooks below from its frame loop on the main thread; a component never calls
// them itself. Hooks must not throw.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ref.h"

namespace simit {

class GameObject;
class Transform;
class Collider;

// The engine's kinds that a system serves: each says which it is, and the scene
// hands it to that system's list when it is added and takes it out when it goes
// (UI nodes to the UI system, colliders to physics, renderers to the render
// list). Game behaviours are none of these.
enum class ComponentKind : std::uint8_t {
    Behaviour,
    // The UI system's: one of each on an object at most is used.
    RectTransform,
    SafeArea,
    AspectRatioFitter,
    LayoutGroup,
    Image,
    Text,
    Button,
    ScrollRect,
    Canvas,
    // Physics'.
    Collider,
    // The render list's.
    MeshRenderer,
    SpriteRenderer,
};

inline bool isUiKind(ComponentKind k) { return k >= ComponentKind::RectTransform && k <= ComponentKind::Canvas; }

class Component : public Referable {
public:
    Component() = default;
    // Copies (for clones) get their owner when attached; assigning one
    // component over another would steal its owner, so it is not allowed.
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    bool hasGameObject() const { return owner_ != nullptr; }
    Transform& transform() const;

    // Engine components that can be copied with their object (by instantiating
    // a clone of it) return a copy; game behaviours are not cloned.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    bool isCreated() const { return created_; }
    // Asked to be destroyed (it goes at the end of the frame).
    bool isDestroyed() const { return destroyed_; }
    // The order in which components were added to the scene.
    std::uint64_t creationOrder() const { return sequence_; }
    virtual ComponentKind kind() const { return ComponentKind::Behaviour; }

protected:
    friend class Scene;
    friend class GameObject;
    friend class Physics;

    // When the component is added to its object; during the assembly of the
    // start scene, after the whole scene is built, in assembly order.
    virtual void onCreate() {}
    // Once, before the component's first onFrame, while its object is active.
    virtual void onFirstFrame() {}
    // Once per frame while its object is active.
    virtual void onFrame() { lacksFrameHook_ = true; }
    // Once per physics step (0.02 s of game time) while its object is active.
    virtual void onPhysicsStep() { lacksStepHook_ = true; }
    // When a volume of this object starts to overlap `other` and one of them is a trigger.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    // When the component or its object is destroyed (at the end of the frame).
    virtual void onDestroy() {}

private:
    GameObject* owner_ = nullptr;
    std::uint64_t sequence_ = 0;  // the scene's count of components when this one was added
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // Set by the base onFrame / onPhysicsStep: the component does not override
    // that hook, and the scene stops calling it.
    bool lacksFrameHook_ = false;
    bool lacksStepHook_ = false;
};

// Base for engine components copied by value when their object is cloned.
template <typename T>
class CloneableComponent : public Component {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace simit

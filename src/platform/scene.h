// The scene: owns every scene object, carries out deferred destroys, finds
// objects by tag and components by type, and runs the component hooks for the
// frame loop (Engine). Main thread only.
//
// Lifetime rules: objects are destroyed at the end of the frame in which
// Destroy was asked (children with their parent); a Ref to a destroyed object
// or component reads as empty. While the start scene is being assembled
// (beginAssembly .. endAssembly), creation hooks wait, then run in assembly
// order; Scene::ensureCreated runs a waiting creation hook early (a single
// instance asked for before its turn).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render_list.h"
#include "platform/ui_nodes.h"

namespace simit {

class Collider;

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A copy of `original` with its hierarchy and its cloneable components.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);

    // Marks the object (and its children) for destruction at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Carries out the destroys asked so far (the frame loop calls it).
    void flushDestroys();

    // Destroys every object not marked to survive, then runs `build` to make the
    // new scene's objects (assembled as the start scene is).
    void load(const std::function<void(Scene&)>& build);

    void beginAssembly();
    void endAssembly();
    bool assembling() const { return assembling_; }
    void ensureCreated(Component& c);

    // First active object with that tag, in creation order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // First live component of type T on an active object, in creation order.
    template <typename T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->pendingDestroy_) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The lists of the systems that serve the engine's own kinds (component.h),
    // kept as those components are added and destroyed (active or not: callers
    // check): physics' colliders in the order they were added, the UI system's
    // records, the renderers in drawing order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    UiNodes& ui() { return ui_; }
    const UiNodes& ui() const { return ui_; }
    const RenderList& renderList() const { return renderList_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Frame-loop steps (called by Engine).
    void runFirstFrameHooks();
    void runFrameHooks();
    void runPhysicsStepHooks();

private:
    friend class GameObject;
    void componentAdded(Component& c);
    void runCreate(Component& c);
    void markDestroy(GameObject& o);
    void destroyNow(GameObject& o);
    void registerKinds(Component& c);
    void unregisterKinds(const Component& c);
    // The per-frame and per-step hooks run from lists of started components,
    // kept in the order of their objects' creation and then their own.
    void enlistHooks(Component& c);
    void insertHooks(Component& c);
    void dropDestroyedHooks();
    template <bool Component::*Lacks, void (Component::*Hook)()>
    void runHooks(std::vector<Component*>& list);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingCreate_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Component*> destroyComponents_;
    std::vector<Collider*> colliders_;
    UiNodes ui_;
    RenderList renderList_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> stepHooks_;
    std::vector<Ref<Component>> enlistLater_;  // started while a hook list was being run
    std::uint64_t objectsMade_ = 0;
    std::uint64_t componentsAdded_ = 0;
    bool runningHooks_ = false;
    bool destroysPending_ = false;
    bool assembling_ = false;
};

}  // namespace simit

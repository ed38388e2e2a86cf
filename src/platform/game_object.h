// Scene objects: a name, a tag, an active flag, a transform and components.
// The scene owns every object (create and destroy through Scene); an object
// owns its components. Main thread only. Destroy is carried out at the end of
// the frame; until then the object and its components stay usable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace simit {

class Scene;

class GameObject : public Referable {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active (kept up to date as flags and parents change).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Kept when another scene is loaded.
    bool survivesSceneLoad() const { return survives_; }
    void markSurviveSceneLoad();

    bool isPendingDestroy() const { return pendingDestroy_; }

    // Adds a component; its onCreate runs at once (or, while the start scene is
    // being assembled, once the assembly is complete).
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }

    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren() const;  // this object first, then depth-first

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The order in which objects were made in the scene.
    std::uint64_t creationOrder() const { return sequence_; }

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy from the parent's, and passes a change down.
    void refreshActiveInHierarchy();

    Scene& scene_;
    std::uint64_t sequence_ = 0;  // creation order within the scene
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    bool pendingDestroy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return owner_->transform(); }

template <typename T>
T* GameObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().getComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace simit

// Resources found by path: object templates ("Prefabs/simitA"), textures
// ("Textures/TableA"), sprites ("Sprites/shadow"), and any other kind a seam
// registers a loader for (audio clips). Templates are functions that build
// an object; files are looked up under the assets folder by path plus
// extension. Each resource is loaded once and shared. A missing resource logs
// one warning and yields an empty resource (nullptr); the game carries on.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "platform/render.h"

namespace simit {

class GameObject;
class Scene;
class Transform;

struct ObjectTemplate {
    std::string path;
    std::function<GameObject&(Scene&)> build;
};
using TemplateRef = std::shared_ptr<const ObjectTemplate>;

class Resources {
public:
    void registerTemplate(const std::string& path, std::function<GameObject&(Scene&)> build);
    TemplateRef loadTemplate(const std::string& path);
    // Builds a new object from the template (at the root of the scene), or nullptr when missing.
    GameObject* instantiate(const TemplateRef& t, Scene& scene, Transform* parent = nullptr);

    // Textures and sprites come from "<assets>/<path>.png" through the texture loader.
    using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& file)>;
    void setTextureLoader(TextureLoader loader) { textureLoader_ = std::move(loader); }
    std::shared_ptr<Texture> texture(const std::string& path);
    std::shared_ptr<Sprite> sprite(const std::string& path);
    // Puts an already made texture under a path (generated art, tests).
    void addTexture(const std::string& path, std::shared_ptr<Texture> t) { textures_[path] = std::move(t); }

    // Other kinds: a loader per type, given the resource path.
    template <typename T>
    void setLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        loaders_[std::type_index(typeid(T))] = [l = std::move(loader)](const std::string& p) {
            return std::static_pointer_cast<void>(l(p));
        };
    }
    // Puts an already loaded resource of another kind under a path (decoded ahead of time).
    template <typename T>
    void add(const std::string& path, std::shared_ptr<T> value) {
        other_[std::type_index(typeid(T))][path] = std::move(value);
    }
    template <typename T>
    std::shared_ptr<T> load(const std::string& path) {
        const auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto& cache = other_[key.first];
        if (auto it = cache.find(path); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<void> v;
        if (auto l = loaders_.find(key.first); l != loaders_.end()) v = l->second(path);
        if (!v) warnMissing(path);
        cache[path] = v;
        return std::static_pointer_cast<T>(v);
    }

    std::string assetFile(const std::string& path, const std::string& extension) const;

private:
    void warnMissing(const std::string& path);

    std::unordered_map<std::string, TemplateRef> templates_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> other_;
    std::unordered_set<std::string> warned_;
    TextureLoader textureLoader_;
};

}  // namespace simit

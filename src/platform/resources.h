// Resources found by path: object templates ("Prefabs/simitA"), textures
// ("Textures/TableA"), sprites ("Sprites/shadow"), and any other kind a seam
// registers a loader for (audio clips). Templates are functions that build
// an object; files are looked up under the assets folder by path plus
// extension. Each resource is loaded once and shared. A missing resource logs
// one warning and yields an empty resource (nullptr); the game carries on.
//
// Files on their way (the web's later package, setAwaited): a resource asked
// for before its file has arrived is handed over at once as an empty
// placeholder (a texture marked pending, which the renderer draws as a
// placeholder; a default-made object of other kinds), and filled in place a
// few frames after the file arrives (handOverArrived, once a frame), so every
// holder sees it without asking again. A file that stops being awaited
// without arriving is then missing, as above. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>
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

    // Textures and sprites come from "<assets>/<path>.png" (or ".jpg") through the texture loader.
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
        const std::type_index type(typeid(T));
        auto& cache = other_[type];
        if (auto it = cache.find(path); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<void> v;
        if (!isAwaited(path)) {
            v = loadOther(type, path);
        } else {
            auto placeholder = std::make_shared<T>();
            pending_.push_back({path, [this, type, path, placeholder]() {
                                    std::shared_ptr<void> loaded = loadOther(type, path);
                                    if (loaded) *placeholder = std::move(*std::static_pointer_cast<T>(loaded));
                                    return loaded != nullptr;
                                }});
            v = placeholder;
        }
        if (!v) warnMissing(path);
        cache[path] = v;
        return std::static_pointer_cast<T>(v);
    }

    // `awaited(path)` says whether the file of a resource path is still on its way.
    void setAwaited(std::function<bool(const std::string& path)> awaited) { awaited_ = std::move(awaited); }
    // Fills up to `most` placeholders whose files have arrived (or drops those no
    // longer awaited, as missing); returns how many were filled.
    std::size_t handOverArrived(std::size_t most);
    // Placeholders handed out and not yet filled.
    std::size_t pendingCount() const { return pending_.size(); }
    // How much of what is on its way has arrived, 0 to 1 (1 when nothing is awaited); the backend tells.
    void setArrivalProgress(std::function<float()> fraction) { arrivalProgress_ = std::move(fraction); }
    float arrivalProgress() const;

    std::string assetFile(const std::string& path, const std::string& extension) const;

private:
    void warnMissing(const std::string& path);
    bool isAwaited(const std::string& path) const { return awaited_ && awaited_(path); }
    std::shared_ptr<void> loadOther(std::type_index type, const std::string& path) {
        auto l = loaders_.find(type);
        return l != loaders_.end() ? l->second(path) : nullptr;
    }
    // The texture file of a resource path: the PNG, else a JPEG; empty when neither is there.
    std::string textureFile(const std::string& path) const;
    std::shared_ptr<Texture> loadTextureFile(const std::string& path);

    struct Pending {
        std::string path;
        std::function<bool()> fill;  // true once filled
    };
    std::vector<Pending> pending_;
    std::function<bool(const std::string&)> awaited_;
    std::function<float()> arrivalProgress_;

    std::unordered_map<std::string, TemplateRef> templates_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> other_;
    std::unordered_set<std::string> warned_;
    TextureLoader textureLoader_;
};

}  // namespace simit

/*
 * Hands out shared assets by path and builds objects from registered templates. Textures and
 * sprites are loaded on first request and cached, failures included, and a sprite gets its texture
 * through the texture cache.
 */
#include "platform/resources.h"

#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scene.h"

namespace simit {

// insert() reports whether the path is new, so repeated requests do not flood the log.
void Resources::warnMissing(const std::string& path) {
    if (warned_.insert(path).second) log::warning("Resource not found: {}", path);
}

void Resources::registerTemplate(const std::string& path, std::function<GameObject&(Scene&)> build) {
    templates_[path] = std::make_shared<ObjectTemplate>(ObjectTemplate{path, std::move(build)});
}

TemplateRef Resources::loadTemplate(const std::string& path) {
    // A miss is not remembered, so a template registered later is found.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    warnMissing(path);
    return nullptr;
}

// Returns null for an empty reference or one without a build function, so callers must check the
// result.
GameObject* Resources::instantiate(const TemplateRef& t, Scene& scene, Transform* parent) {
    if (!t || !t->build) return nullptr;
    GameObject& o = t->build(scene);
    if (parent) o.transform().setParent(parent, false);
    return &o;
}

std::string Resources::assetFile(const std::string& path, const std::string& extension) const {
    return files::join(paths::assets(), path + extension);
}

std::shared_ptr<Texture> Resources::texture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::shared_ptr<Texture> t;
    if (textureLoader_) t = textureLoader_(assetFile(path, ".png"));
    if (t) t->name = path;
    else warnMissing(path);
    // A null result is cached too: the loader is not tried again for this path, so it must be set
    // before the first request.
    textures_[path] = t;
    return t;
}

std::shared_ptr<Sprite> Resources::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> s;
    if (auto t = texture(path)) {
        s = std::make_shared<Sprite>();
        // The region is left empty, which means the whole texture. Every caller asking for this
        // path shares this one sprite, so a change to it shows everywhere.
        s->texture = std::move(t);
    }
    sprites_[path] = s;
    return s;
}


}  // namespace simit

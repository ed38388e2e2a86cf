/*
 * Looks resources up by path in a cache for each kind and loads them on first request, remembering
 * failed textures and sprites as null. While a texture's file is awaited, texture() caches an
 * empty one and queues a fill that later writes into that same object. handOverArrived() has to be
 * called regularly to run those fills. Sprites need no queue of their own, since they share the
 * texture.
 */
#include "platform/resources.h"

#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scene.h"

namespace simit {

void Resources::warnMissing(const std::string& path) {
    // insert() reports true only the first time, so a path warns once, whichever kind was asked
    // for.
    if (warned_.insert(path).second) log::warning("Resource not found: {}", path);
}

void Resources::registerTemplate(const std::string& path, std::function<GameObject&(Scene&)> build) {
    // Registering a path again replaces the entry, while refs already handed out keep the old
    // template.
    templates_[path] = std::make_shared<ObjectTemplate>(ObjectTemplate{path, std::move(build)});
}

TemplateRef Resources::loadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    warnMissing(path);
    return nullptr;
}

GameObject* Resources::instantiate(const TemplateRef& t, Scene& scene, Transform* parent) {
    if (!t || !t->build) return nullptr;
    GameObject& o = t->build(scene);
    if (parent) o.transform().setParent(parent, false);
    return &o;
}

std::string Resources::assetFile(const std::string& path, const std::string& extension) const {
    return files::join(paths::assets(), path + extension);
}

std::string Resources::textureFile(const std::string& path) const {
    for (const char* extension : {".png", ".jpg"}) {
        std::string file = assetFile(path, extension);
        if (files::exists(file)) return file;
    }
    return {};
}

std::shared_ptr<Texture> Resources::loadTextureFile(const std::string& path) {
    const std::string file = textureFile(path);
    // A loader that reads no files of its own (tests) is asked for the PNG.
    std::shared_ptr<Texture> t = textureLoader_ ? textureLoader_(file.empty() ? assetFile(path, ".png") : file) : nullptr;
    // Named by resource path and not by file, so the name is the same for a PNG and a JPEG.
    if (t) t->name = path;
    return t;
}

std::shared_ptr<Texture> Resources::texture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::shared_ptr<Texture> t;
    if (!isAwaited(path)) {
        t = loadTextureFile(path);
    } else {
        t = std::make_shared<Texture>();
        t->name = path;
        t->pending = true;
        pending_.push_back({path, [this, path, t]() {
                                std::shared_ptr<Texture> loaded = loadTextureFile(path);
                                if (!loaded) return false;
                                // Read before the assignment below overwrites it. The loaded
                                // texture may carry the same version as the placeholder, and then
                                // the renderer would see no change.
                                const std::uint64_t shown = t->version;
                                const bool repeat = t->repeat;  // a holder may have set it meanwhile
                                *t = std::move(*loaded);
                                t->version = shown + 1;  // the renderer uploads the pixels anew
                                t->repeat = repeat;
                                return true;
                            }});
    }
    if (!t) warnMissing(path);
    // A null is stored as well, so a missing file is not looked for on each request.
    textures_[path] = t;
    return t;
}

std::size_t Resources::handOverArrived(std::size_t most) {
    std::size_t filled = 0;
    // The loop header has no step: erasing moves the next entry to i, so only a skipped one
    // advances it. Failures do not count towards most.
    for (std::size_t i = 0; i < pending_.size() && filled < most;) {
        if (isAwaited(pending_[i].path)) {
            ++i;
            continue;
        }
        if (pending_[i].fill()) {
            ++filled;
        } else {
            warnMissing(pending_[i].path);  // no longer on its way, and not here
            // Holders still have the placeholder; without this it would stay marked as on its way.
            if (auto it = textures_.find(pending_[i].path); it != textures_.end() && it->second)
                it->second->pending = false;
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return filled;
}

float Resources::arrivalProgress() const {
    if (!arrivalProgress_) return 1.0f;
    const float f = arrivalProgress_();
    return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
}

std::shared_ptr<Sprite> Resources::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> s;
    if (auto t = texture(path)) {
        // rect stays zero, so region() picks up the texture's real size once it is filled.
        s = std::make_shared<Sprite>();
        s->texture = std::move(t);
    }
    sprites_[path] = s;
    return s;
}


}  // namespace simit

/*
 * Walks the chosen folders once in the constructor, queues one decode job per picture, and
 * collects the finished textures in a list that handTo() later empties into the resource store.
 * The job callbacks and the object share that list, and handTo() has to finish the pool before
 * reading it.
 */
#include "platform/texture_prefetch.h"

#include <filesystem>

#include "platform/image.h"
#include "platform/job_pool.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace simit {

TexturePrefetch::TexturePrefetch(JobPool& pool, const std::string& assetsFolder,
                                 const std::vector<std::string>& subfolders)
    : pool_(pool) {
    namespace fs = std::filesystem;
    const fs::path root(assetsFolder);
    for (const std::string& sub : subfolders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root / sub, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
            const std::string file = it->path().string();
            // The store's key is the path below the assets root, without extension and with
            // forward slashes on each platform.
            std::string resourcePath = it->path().lexically_relative(root).replace_extension().generic_string();
            // The callback holds its own reference to the list, so it can still append if this
            // object is gone by then.
            pool_.submit<ImageResult>([file] { return loadPng(file); },
                                      [decoded = decoded_, resourcePath = std::move(resourcePath)](ImageResult r) {
                                          if (!r.ok()) return;
                                          auto t = std::make_shared<Texture>();
                                          t->name = resourcePath;
                                          t->width = r.image.width;
                                          t->height = r.image.height;
                                          t->rgba = std::move(r.image.rgba);
                                          decoded->emplace_back(resourcePath, std::move(t));
                                      });
        }
    }
}

std::size_t TexturePrefetch::handTo(Resources& resources) {
    pool_.finishAll();
    const std::size_t n = decoded_->size();
    for (auto& [path, texture] : *decoded_) resources.addTexture(path, std::move(texture));
    // The textures were moved out, so a second call hands over nothing.
    decoded_->clear();
    return n;
}

}  // namespace simit

/*
 * The constructor walks the folders on the calling thread and submits one decode job for each
 * picture or sound, and each job's completion appends its result to shared lists. handTo()
 * finishes the pool and then moves the lists into the resource store. The lists have no lock, so
 * completions must not run at the same time as each other or as handTo().
 */
#include "platform/asset_prefetch.h"

#include <filesystem>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/job_pool.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/vorbis.h"

namespace simit {

namespace {

Result<AudioClip> decodeVorbisFile(const std::string& file, const std::string& name) {
    const auto bytes = files::readFile(file);
    if (!bytes) return bytes.error();
    return vorbis::decode(*bytes, name);
}

}  // namespace

AssetPrefetch::AssetPrefetch(JobPool& pool, const std::string& assetsFolder, const std::vector<std::string>& subfolders)
    : pool_(pool) {
    namespace fs = std::filesystem;
    const fs::path root(assetsFolder);
    for (const std::string& sub : subfolders) {
        // With the error_code overloads a missing folder sets ec instead of throwing, and an error
        // during the walk ends that subfolder only.
        std::error_code ec;
        fs::recursive_directory_iterator it(root / sub, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const fs::path extension = it->path().extension();
            const std::string file = it->path().string();
            // The path is relative to the assets root, not to the subfolder, uses forward slashes
            // and loses only its last extension: "Sounds/a.b.ogg" becomes "Sounds/a.b".
            std::string resourcePath = it->path().lexically_relative(root).replace_extension().generic_string();
            if (extension == ".png") {
                pool_.submit<Result<PixelImage>>([file] { return loadPng(file); },
                                          [decoded = decoded_, resourcePath = std::move(resourcePath)](Result<PixelImage> r) {
                                              if (!r.ok()) return;
                                              auto t = std::make_shared<Texture>();
                                              t->name = resourcePath;
                                              t->width = r->width;
                                              t->height = r->height;
                                              t->rgba = std::move(r->rgba);
                                              decoded->textures.emplace_back(resourcePath, std::move(t));
                                          });
            } else if (extension == ".ogg") {
                // Both lambdas need the path, so it is copied; moving it into one could leave the
                // other empty, as the order of evaluating arguments is unspecified.
                pool_.submit<Result<AudioClip>>([file, resourcePath] { return decodeVorbisFile(file, resourcePath); },
                                          [decoded = decoded_, resourcePath](Result<AudioClip> r) {
                                              if (!r.ok()) return;
                                              decoded->clips.emplace_back(
                                                  resourcePath, std::make_shared<AudioClip>(*std::move(r)));
                                          });
            }
        }
    }
}

std::size_t AssetPrefetch::handTo(Resources& resources) {
    // This has to come first, because completions are still adding to the lists until the pool has
    // finished.
    pool_.finishAll();
    const std::size_t n = decoded_->textures.size() + decoded_->clips.size();
    for (auto& [path, texture] : decoded_->textures) resources.addTexture(path, std::move(texture));
    for (auto& [path, clip] : decoded_->clips) resources.add<AudioClip>(path, std::move(clip));
    // The moved-out entries are dropped, so a second call hands over nothing and returns 0.
    decoded_->textures.clear();
    decoded_->clips.clear();
    return n;
}

}  // namespace simit

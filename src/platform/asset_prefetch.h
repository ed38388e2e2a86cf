// Start-up decoding off the main thread: decodes every PNG picture and every
// Ogg Vorbis sound under chosen folders of the assets on a job pool while the
// program does other start-up work (opening the window, starting the
// driver), then hands them to the resource store before the scene is
// assembled, so the main thread decodes none of the pictures and music the
// first frame needs.
//
// The constructor and handTo() are main-thread calls; the decoding runs on
// the pool's workers and touches only its own file. A file that cannot be
// read or decoded is left out: the resource store's own loader tries it when
// the game asks for it, and logs why then.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace simit {

class JobPool;
class Resources;
struct AudioClip;
struct Texture;

class AssetPrefetch {
public:
    // Starts decoding "<assetsFolder>/<subfolder>/**.png" and "**.ogg" for each
    // subfolder (a missing one is skipped).
    AssetPrefetch(JobPool& pool, const std::string& assetsFolder, const std::vector<std::string>& subfolders);

    // Waits for the decodes and puts each texture and clip in `resources` under
    // its resource path ("Textures/TableA" for "<assets>/Textures/TableA.png").
    // Returns how many it handed over.
    std::size_t handTo(Resources& resources);

private:
    struct Decoded {
        std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures;
        std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> clips;
    };
    JobPool& pool_;
    std::shared_ptr<Decoded> decoded_ = std::make_shared<Decoded>();
};

}  // namespace simit

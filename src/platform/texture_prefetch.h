// Start-up picture decoding off the main thread: decodes every PNG under
// chosen folders of the assets on a job pool while the program does other
// start-up work (opening the window, starting the driver), then hands the
// textures to the resource store before the scene is assembled, so the main
// thread decodes none of the pictures the first frame shows.
//
// The constructor and handTo() are main-thread calls; the decoding runs on
// the pool's workers and touches only its own file. A picture that cannot be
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
struct Texture;

class TexturePrefetch {
public:
    // Starts decoding "<assetsFolder>/<subfolder>/**.png" for each subfolder (a missing one is skipped).
    TexturePrefetch(JobPool& pool, const std::string& assetsFolder, const std::vector<std::string>& subfolders);

    // Waits for the decodes and puts each texture in `resources` under its
    // resource path ("Textures/TableA" for "<assets>/Textures/TableA.png").
    // Returns how many it handed over.
    std::size_t handTo(Resources& resources);

private:
    using Decoded = std::vector<std::pair<std::string, std::shared_ptr<Texture>>>;
    JobPool& pool_;
    std::shared_ptr<Decoded> decoded_ = std::make_shared<Decoded>();
};

}  // namespace simit

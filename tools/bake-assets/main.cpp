// bake-assets: writes every texture, sprite and sound the game loads by
// resource path into one folder (the fonts are cut from DejaVu by the build,
// tools/bake-assets/CMakeLists.txt). Deterministic: the same baker writes the
// same bytes. Usage: bake-assets <output-folder> [--for-web]
//   --for-web   opaque pictures as JPEG and sounds as Ogg Vorbis: about a fifth
//               of the bytes a phone's link must carry (the web build's assets)
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <string_view>
#include <vector>

#include "bakers.h"

int main(int argc, char** argv) {
    std::filesystem::path outDir;
    bool forWeb = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--for-web") {
            forWeb = true;
        } else if (outDir.empty() && !a.starts_with("--")) {
            outDir = a;
        } else {
            std::cerr << "bake-assets: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: bake-assets <output-folder> [--for-web]\n";
        return 2;
    }

    // The groups write disjoint files, so they bake side by side, each with its own tally.
    const std::vector<std::function<void(bake::Output&)>> groups{
        bake::bakeTables,     bake::bakeGameSprites, bake::bakeUiSprites, bake::bakeSimitGoods,
        bake::bakeTabakGoods, bake::bakeEffects,     bake::bakeMusic};
    std::vector<std::future<bake::Output>> running;
    for (const auto& group : groups) {
        running.push_back(std::async(std::launch::async, [&outDir, forWeb, group] {
            bake::Output out(outDir, forWeb ? bake::Output::Form::Web : bake::Output::Form::Desktop);
            group(out);
            return out;
        }));
    }
    int files = 0, errors = 0;
    std::uintmax_t bytes = 0;
    for (auto& r : running) {
        bake::Output out = r.get();
        files += out.files();
        errors += out.errors();
        bytes += out.bytes();
    }

    std::cout << "bake-assets: " << files << " files, " << bytes << " bytes in " << outDir.string() << "\n";
    if (errors > 0) {
        std::cerr << "bake-assets: " << errors << " files failed\n";
        return 1;
    }
    return 0;
}

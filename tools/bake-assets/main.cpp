// bake-assets: writes every texture, sprite, sound and font the game loads by
// resource path into one folder. Deterministic: the same baker writes the same
// bytes. Usage: bake-assets <output-folder> [--fonts <folder with DejaVuSans.ttf>]
#include <filesystem>
#include <iostream>
#include <string_view>

#include "bakers.h"

int main(int argc, char** argv) {
    std::filesystem::path outDir;
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--fonts" && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (outDir.empty() && !a.starts_with("--")) {
            outDir = a;
        } else {
            std::cerr << "bake-assets: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: bake-assets <output-folder> [--fonts <folder>]\n";
        return 2;
    }

    bake::Output out(outDir);
    bake::bakeTables(out);
    bake::bakeGameSprites(out);
    bake::bakeUiSprites(out);
    bake::bakeSimitGoods(out);
    bake::bakeTabakGoods(out);
    bake::bakeEffects(out);
    bake::bakeMusic(out);
    bake::copyFonts(out, fontDir);

    std::cout << "bake-assets: " << out.files() << " files, " << out.bytes() << " bytes in " << outDir.string()
              << "\n";
    if (out.errors() > 0) {
        std::cerr << "bake-assets: " << out.errors() << " files failed\n";
        return 1;
    }
    return 0;
}

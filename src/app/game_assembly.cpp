#include "app/game_assembly.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace simit::app {

namespace {
std::string executableFolder() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}
}  // namespace

std::string findAssets() {
    if (const char* env = std::getenv("SIMIT_ASSETS"); env && *env) return env;
    const std::string exe = executableFolder();
    for (const std::string& candidate : {exe + "/../share/simit/assets", exe + "/assets", exe + "/../assets"})
        if (files::isDirectory(candidate)) return std::filesystem::weakly_canonical(candidate).string();
#ifdef SIMIT_ASSETS_DIR
    if (files::isDirectory(SIMIT_ASSETS_DIR)) return SIMIT_ASSETS_DIR;
#endif
    return exe + "/assets";
}

void setFolders(const Options& o) {
    paths::Folders f = paths::xdgDefaults();
    if (!o.dataDir.empty()) {
        f.data = o.dataDir;
        f.config = o.dataDir;
    }
    f.assets = findAssets();
    files::createDirectories(f.data);
    files::createDirectories(f.config);
    paths::set(f);
}

void assembleGame(Engine& engine, const Settings& settings, const Options& options) {
    (void)settings;
    (void)options;
    engine.assemble([](Scene&) {});
}

}  // namespace simit::app

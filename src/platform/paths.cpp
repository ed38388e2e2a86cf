/*
 * Keeps one Folders value on an engine and reads it back through the current engine. xdgDefaults
 * only computes a set from the environment; it takes effect once passed to set.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/log.h"
#include "platform/per_engine.h"

namespace simit::paths {

namespace {
// Unset and set-but-empty variables both come back empty, so callers need one test.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}
}  // namespace

void set(Engine& engine, Folders folders) { engine.provide<Folders>(std::make_shared<Folders>(std::move(folders))); }

void set(Folders folders) {
    Engine* e = Engine::current();
    if (!e) {
        log::error("paths: folders set while no engine exists; they are not kept (data folder {})", folders.data);
        return;
    }
    set(*e, std::move(folders));
}
const Folders& get() {
    // On an engine given no folders, this read also stores the defaults there.
    if (Engine* e = Engine::current()) return perEngine<Folders>(*e);
    static const Folders defaults;  // a resource store used on its own, with no engine
    return defaults;
}

Folders xdgDefaults() {
    std::string home = env("HOME");
    const bool homeless = home.empty();
    if (homeless) {
        char here[4096];
        // getcwd fails if the path outgrows the buffer; the relative "." then stands in.
        home = ::getcwd(here, sizeof here) ? std::string(here) : std::string(".");
    }
    // A relative XDG folder is invalid and ignored, as the base directory rule says.
    auto absolute = [](std::string path) { return path.rfind('/', 0) == 0 ? path : std::string(); };
    Folders f;
    std::string data = absolute(env("XDG_DATA_HOME"));
    if (data.empty()) {
        data = home + "/.local/share";
        // Flagged only when the fallback is used: without HOME but with XDG_DATA_HOME=/d, data is
        // /d/simit and the flag stays false.
        f.dataInCurrentFolder = homeless;
    }
    std::string config = absolute(env("XDG_CONFIG_HOME"));
    if (config.empty()) {
        config = home + "/.config";
        f.configInCurrentFolder = homeless;
    }
    f.data = data + "/simit";
    f.config = config + "/simit";
    return f;
}

}  // namespace simit::paths

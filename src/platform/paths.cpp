#include "platform/paths.h"

#include <cstdlib>

namespace simit::paths {

namespace {
Folders& current() {
    static Folders f{".", ".", "assets"};
    return f;
}
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}
}  // namespace

void set(Folders folders) { current() = std::move(folders); }
const Folders& get() { return current(); }

Folders xdgDefaults() {
    const std::string home = env("HOME").empty() ? std::string(".") : env("HOME");
    std::string data = env("XDG_DATA_HOME");
    if (data.empty()) data = home + "/.local/share";
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    return {data + "/simit", config + "/simit", current().assets};
}

}  // namespace simit::paths

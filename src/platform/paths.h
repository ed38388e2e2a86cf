// Where the game keeps its files: the persistent data folder (save file,
// catalogue cache), the config folder (preferences) and the assets folder.
// Set once by the program's assembly (command line, XDG defaults) before the
// scene is built; read from the main thread.
#pragma once

#include <string>

namespace simit::paths {

struct Folders {
    std::string data;    // persistent data folder, e.g. $XDG_DATA_HOME/simit
    std::string config;  // preferences, e.g. $XDG_CONFIG_HOME/simit
    std::string assets;  // baked assets (textures, sprites, sounds, font)
};

void set(Folders folders);
const Folders& get();
inline const std::string& persistentData() { return get().data; }
inline const std::string& config() { return get().config; }
inline const std::string& assets() { return get().assets; }

// XDG defaults for a user: $XDG_DATA_HOME/simit (else ~/.local/share/simit) and
// $XDG_CONFIG_HOME/simit (else ~/.config/simit).
Folders xdgDefaults();

}  // namespace simit::paths

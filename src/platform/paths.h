// Where the game keeps its files: the persistent data folder (save file,
// replays, catalogue cache), the config folder (preferences) and the assets
// folder. The program's assembly hands the save code and the preferences
// their folders when it makes them; the engine keeps a copy (set before the
// scene is built), which the resource store reads for the assets and the menu
// for where progress is kept. An engine made without them has the defaults
// below. Read from the main thread.
#pragma once

#include <string>

namespace simit {
class Engine;
}

namespace simit::paths {

struct Folders {
    std::string data = ".";         // persistent data folder, e.g. $XDG_DATA_HOME/simit
    std::string config = ".";       // preferences, e.g. $XDG_CONFIG_HOME/simit
    std::string assets = "assets";  // baked assets (textures, sprites, sounds, font)
    // HOME was not set, so the XDG default of the data (or config) folder
    // stands in the current folder; the player is told where, once.
    bool dataInCurrentFolder = false;
    bool configInCurrentFolder = false;
};

// Gives `engine` its folders: its resources are found in their assets folder.
void set(Engine& engine, Folders folders);
// The same for the current engine (with no engine: an error line, nothing kept).
void set(Folders folders);
// The current engine's folders (the defaults while there is no engine).
const Folders& get();
inline const std::string& persistentData() { return get().data; }
inline const std::string& config() { return get().config; }
inline const std::string& assets() { return get().assets; }

// XDG defaults for a user: $XDG_DATA_HOME/simit (else ~/.local/share/simit) and
// $XDG_CONFIG_HOME/simit (else ~/.config/simit), where a relative XDG folder counts
// as not set; the assets folder is left at its default. Without HOME, "~" is the
// current folder, named in full.
Folders xdgDefaults();

}  // namespace simit::paths

#include "platform/desktop/sdl_mixer_library.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace simit {

namespace {

// The soname of the ABI the headers describe: a fixed name, looked up only in
// the system's library folders.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

struct Opened {
    MixerLibrary library;
    std::string error;  // empty once the library is usable
};

template <typename Fn>
void resolve(void* handle, const char* name, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn && missing.empty()) missing = name;
}

Opened open() {
    Opened o;
    // Local: its symbols stay out of the program's global scope, which every
    // library loaded later searches first.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        o.error = fmt::format("{} cannot be loaded ({})", kLibraryName, why ? why : "unknown");
        return o;
    }
    MixerLibrary& l = o.library;
    std::string missing;
    resolve(handle, "Mix_OpenAudio", l.OpenAudio, missing);
    resolve(handle, "Mix_QuerySpec", l.QuerySpec, missing);
    resolve(handle, "Mix_CloseAudio", l.CloseAudio, missing);
    resolve(handle, "Mix_AllocateChannels", l.AllocateChannels, missing);
    resolve(handle, "Mix_QuickLoad_RAW", l.QuickLoad_RAW, missing);
    resolve(handle, "Mix_FreeChunk", l.FreeChunk, missing);
    resolve(handle, "Mix_PlayChannel", l.PlayChannel, missing);
    resolve(handle, "Mix_HaltChannel", l.HaltChannel, missing);
    resolve(handle, "Mix_Volume", l.Volume, missing);
    resolve(handle, "Mix_Playing", l.Playing, missing);
    resolve(handle, "Mix_Pause", l.Pause, missing);
    resolve(handle, "Mix_Resume", l.Resume, missing);
    // Kept open either way: nothing is unloaded while the process runs.
    if (!missing.empty()) o.error = fmt::format("{} has no {}", kLibraryName, missing);
    return o;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    // Made once, by whichever thread asks first; never destroyed, as the library stays.
    static const Opened* opened = new Opened(open());
    if (!opened->error.empty()) {
        error = opened->error;
        return nullptr;
    }
    return &opened->library;
}

}  // namespace simit

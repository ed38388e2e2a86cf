#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace simit {

// SDL_mixer's entry points, from the library opened when the sound is first
// started rather than when the program starts: with the synthesiser and decoders
// it brings (some twenty libraries) it would otherwise be loaded and bound
// before the first frame, even by a muted run that never plays a sound.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
};

// The library, opened once per process; null where it cannot be, with the
// reason in `error`.
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace simit

// Ogg Vorbis decoding for audio clips (the music ships as Vorbis), by stb's
// decoder so that headless runs need no audio library. Bytes that are not an
// Ogg Vorbis stream give a Malformed error. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/wav.h"

namespace simit::vorbis {

// Decodes a whole Ogg Vorbis file held in memory into 16-bit PCM. `name` becomes the clip's name.
Result<AudioClip> decode(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace simit::vorbis

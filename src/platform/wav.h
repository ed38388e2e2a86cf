// WAV decoding for audio clips: RIFF/WAVE files holding 16-bit PCM, mono or
// stereo, read by our own parser so that headless runs need no audio library.
// installLoader() makes Resources::load<AudioClip>("Sounds/tap") read
// "<assets>/Sounds/tap.ogg" (Ogg Vorbis, platform/vorbis.h) when there is one,
// else "<assets>/Sounds/tap.wav". A missing file or one that is not such a WAV logs
// a warning and loads as no clip (the name still registers and plays nothing).
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/audio.h"
#include "platform/result.h"

namespace simit {

class Resources;

namespace wav {

// Decodes a whole WAV file held in memory. `name` becomes the clip's name.
// Bytes that are not such a WAV give a Malformed error saying why.
Result<AudioClip> decode(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads and decodes a file; nullptr (with a warning naming the file) on failure.
std::shared_ptr<AudioClip> loadFile(const std::string& file, const std::string& name);

// Registers the AudioClip loader on `resources`.
void installLoader(Resources& resources);

}  // namespace wav
}  // namespace simit

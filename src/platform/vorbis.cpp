// The one place stb_vorbis is compiled.
#include "platform/vorbis.h"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wpedantic"
#elif defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-value"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#pragma clang diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_vorbis.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#elif defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace simit::vorbis {

// Decodes a whole in-memory Ogg Vorbis stream into an AudioClip in one call: size checks first,
// then stb_vorbis, then a copy into the clip's own storage. Failures come back as an Error, and
// the decoder's buffer is freed on both paths after the call.
Result<AudioClip> decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty()) return Error{ErrorCode::Malformed, "no bytes"};
    // stb_vorbis takes the length as an int, so a larger size would be narrowed by the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Error{ErrorCode::TooLarge, "too large"};
    int channels = 0, rate = 0;
    // Stays null when the decoder fails before handing over a buffer, which keeps the free in the
    // error branch valid.
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    // Zero frames with a buffer passes and gives a clip without samples.
    if (frames < 0 || !pcm || channels <= 0 || rate <= 0) {
        std::free(pcm);
        return Error{ErrorCode::Malformed, "not an Ogg Vorbis stream"};
    }
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    clip.channels = channels;
    // frames counts samples per channel and the channels are interleaved: 1000 stereo frames copy
    // 2000 shorts.
    clip.samples.assign(pcm, pcm + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // The decoder allocates with malloc, so free matches it, and only after the copy.
    std::free(pcm);
    return clip;
}

}  // namespace simit::vorbis

/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip and registers the loader that chooses
 * between this decoder and the Vorbis one. decode() walks the chunks in file order through a
 * Reader, keeps the values of the format chunk and returns at the first data chunk. loadFile()
 * adds the file reading and turns an error into a warning and a null pointer.
 */
#include "platform/wav.h"

#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/vorbis.h"

namespace simit::wav {

namespace {

// Bounds-checked little-endian reads over the untrusted bytes.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    // Subtracting instead of testing pos_ + n keeps a huge n from wrapping round. It relies on
    // pos_ never passing the end, so decode() asks has() before each move.
    bool has(std::size_t n) const { return n <= b_.size() - pos_; }
    // Takes an offset from the start of the file and checks nothing: the caller must have asked
    // has() first. The top byte is widened to unsigned because a shift by 24 could reach an int's
    // sign bit.
    std::uint32_t u32(std::size_t at) const {
        return b_[at] | (b_[at + 1] << 8) | (b_[at + 2] << 16) | (static_cast<std::uint32_t>(b_[at + 3]) << 24);
    }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8)); }
    bool tag(std::size_t at, const char* t) const {
        return b_[at] == t[0] && b_[at + 1] == t[1] && b_[at + 2] == t[2] && b_[at + 3] == t[3];
    }
    std::size_t pos_ = 0;
    std::span<const std::uint8_t> b_;
};

Error fail(std::string why) { return Error{ErrorCode::Malformed, std::move(why)}; }

}  // namespace

Result<AudioClip> decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    Reader r(bytes);
    if (!r.has(12)) return fail("shorter than a RIFF header");
    if (!r.tag(0, "RIFF") || !r.tag(8, "WAVE")) return fail("not a RIFF/WAVE file");
    r.pos_ = 12;

    bool haveFormat = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    while (r.has(8)) {
        const std::size_t at = r.pos_;
        const std::uint32_t size = r.u32(at + 4);
        r.pos_ += 8;
        // Once this holds, the whole chunk body may be read without further checks.
        if (!r.has(size)) return fail("chunk runs past the end of the file");
        if (r.tag(at, "fmt ")) {
            if (size < 16) return fail("format chunk too short");
            const std::uint16_t format = r.u16(r.pos_);
            channels = r.u16(r.pos_ + 2);
            // A value too large for int turns negative here and fails the range check below.
            rate = static_cast<int>(r.u32(r.pos_ + 4));
            bits = r.u16(r.pos_ + 14);
            // 0xFFFE (extensible) carries PCM too; its sub-format is not checked further.
            if (format != 1 && format != 0xFFFE) return fail("not PCM");
            if (bits != 16) return fail("not 16-bit samples");
            if (channels < 1 || channels > 2) return fail("unsupported channel count");
            if (rate < 1000 || rate > 384000) return fail("unsupported sample rate");
            haveFormat = true;
        } else if (r.tag(at, "data")) {
            if (!haveFormat) return fail("data before the format chunk");
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
            // Drops an incomplete last frame: 10 bytes of stereo have 4-byte frames, so 8 are used
            // and give 4 samples.
            const std::size_t usable = size - size % frameBytes;
            AudioClip clip;
            clip.name = name;
            clip.sampleRate = rate;
            clip.channels = channels;
            clip.samples.resize(usable / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<std::int16_t>(r.u16(r.pos_ + 2 * i));
            return clip;
        }
        r.pos_ += size;
        if (size % 2 != 0 && r.has(1)) ++r.pos_;  // chunks are padded to an even size
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

std::shared_ptr<AudioClip> loadFile(const std::string& file, const std::string& name) {
    // One read of the whole file (the music is most of a megabyte).
    const Result<std::vector<std::uint8_t>> bytes = files::readFile(file);
    if (!bytes) {
        log::warning("Sound file not found: {}", file);
        return nullptr;
    }
    Result<AudioClip> clip = decode(*bytes, name);
    if (!clip) {
        log::warning("Sound file {} is not a 16-bit PCM WAV ({})", file, clip.message());
        return nullptr;
    }
    return std::make_shared<AudioClip>(*std::move(clip));
}

void installLoader(Resources& resources) {
    // The loader keeps this plain pointer, so it must not run after `resources` is gone.
    Resources* res = &resources;
    resources.setLoader<AudioClip>([res](const std::string& path) -> std::shared_ptr<AudioClip> {
        // The music ships as Ogg Vorbis, the short effects as WAV.
        const std::string ogg = res->assetFile(path, ".ogg");
        // Only a missing .ogg leads to the .wav; one that exists but fails to decode gives no
        // clip.
        if (!files::exists(ogg)) return loadFile(res->assetFile(path, ".wav"), path);
        const auto bytes = files::readFile(ogg);
        // A read error is put into the same Result, so both failures share the warning below.
        Result<AudioClip> clip = bytes ? vorbis::decode(*bytes, path) : Result<AudioClip>(bytes.error());
        if (!clip) {
            log::warning("Sound file {} cannot be decoded ({})", ogg, clip.message());
            return nullptr;
        }
        return std::make_shared<AudioClip>(*std::move(clip));
    });
}

}  // namespace simit::wav

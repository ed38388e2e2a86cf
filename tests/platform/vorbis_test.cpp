// Ogg Vorbis decoding: the baked music keeps its exact length (so its loop
// stays seamless), and bytes that are no Vorbis stream give an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/vorbis.h"

using namespace simit;

TEST(Vorbis, TheBakedMusicDecodesToItsWholeLoop) {
    // The file comes from the build folder, so the assets must have been baked before this runs.
    const auto bytes = files::readFile(SIMIT_BINARY_DIR "/assets/Sounds/Incidental-music.ogg");
    ASSERT_TRUE(bytes);
    const Result<AudioClip> r = vorbis::decode(*bytes, "Sounds/Incidental-music");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->name, "Sounds/Incidental-music");
    EXPECT_EQ(r->channels, 1);
    EXPECT_EQ(r->sampleRate, 22050);
    // One channel makes samples and frames the same number: 20 x 22050 = 441000.
    EXPECT_EQ(r->samples.size(), 20u * 22050u) << "not a sample more or less than the 20-second loop";
    bool sound = false;
    // A stream of the right length could still decode to silence, so at least one sample has to be
    // louder than 1000 of the possible 32767.
    for (std::int16_t s : r->samples) sound = sound || s > 1000 || s < -1000;
    EXPECT_TRUE(sound);
}

TEST(Vorbis, BytesThatAreNoVorbisStreamAreRefused) {
    // Nothing at all, the header of another format, and an Ogg page that begins correctly but ends
    // after 18 bytes, short of a whole page header.
    const std::vector<std::vector<std::uint8_t>> cases{
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const auto& bytes : cases) {
        const Result<AudioClip> r = vorbis::decode(bytes, "x");
        ASSERT_FALSE(r.ok()) << bytes.size() << " bytes";
        EXPECT_EQ(r.code(), ErrorCode::Malformed);
        EXPECT_FALSE(r.message().empty());
    }
}

// Ogg Vorbis decoding: the baked music keeps its exact length (so its loop
// stays seamless), and bytes that are no Vorbis stream give an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/vorbis.h"

using namespace simit;

TEST(Vorbis, TheBakedMusicDecodesToItsWholeLoop) {
    const auto bytes = files::readBytes(SIMIT_BINARY_DIR "/assets/Sounds/Incidental-music.ogg");
    ASSERT_TRUE(bytes);
    const wav::Result r = vorbis::decode(*bytes, "Sounds/Incidental-music");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->name, "Sounds/Incidental-music");
    EXPECT_EQ(r.clip->channels, 1);
    EXPECT_EQ(r.clip->sampleRate, 22050);
    EXPECT_EQ(r.clip->samples.size(), 20u * 22050u) << "not a sample more or less than the 20-second loop";
    bool sound = false;
    for (std::int16_t s : r.clip->samples) sound = sound || s > 1000 || s < -1000;
    EXPECT_TRUE(sound);
}

TEST(Vorbis, BytesThatAreNoVorbisStreamAreRefused) {
    const std::vector<std::vector<std::uint8_t>> cases{
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const auto& bytes : cases) {
        const wav::Result r = vorbis::decode(bytes, "x");
        EXPECT_FALSE(r.clip) << bytes.size() << " bytes";
        EXPECT_FALSE(r.error.empty());
    }
}

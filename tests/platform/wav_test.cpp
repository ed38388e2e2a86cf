/*
 * Checks the WAV decoder on byte buffers built in memory, then the asset loader on files in a
 * temporary folder. The decoder tests hand a buffer and a name to decode and look at either the
 * clip or the error code and message. The loader test goes the longer way: files on disk, folders
 * registered, loader installed, then a load by asset name, with the captured log showing what was
 * reported. A bad file is an error result from the decoder, but a false handle and a warning from
 * the loader.
 */
#include "platform/wav.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/wav_bytes.h"
#include "support/temp_folder.h"

namespace {

using simit::test::WavBytes;

// Samples are interleaved, so length counts frames and not samples: the stereo clip holds 6
// samples in 2 channels, which is 3 frames, or 3/44100 s.
TEST(Wav, DecodesMonoAndStereoPcmSkippingOtherChunks) {
    const auto mono = WavBytes::riff().fmt(1, 1, 8000).data({1, -2, 32767, -32768}).done();
    auto r = simit::wav::decode(mono.bytes, "Sounds/tap");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->name, "Sounds/tap");
    EXPECT_EQ(r->sampleRate, 8000);
    EXPECT_EQ(r->channels, 1);
    EXPECT_EQ(r->samples, (std::vector<std::int16_t>{1, -2, 32767, -32768}));
    EXPECT_DOUBLE_EQ(r->length_s(), 4.0 / 8000);

    // An odd-sized chunk before the format (padded to even) and one between format and data.
    const auto stereo = WavBytes::riff().chunk("LIST", {1, 2, 3}).fmt(1, 2, 44100).chunk("fact", {0, 0, 0, 0})
                            .data({10, 20, 30, 40, 50, 60}).done();
    r = simit::wav::decode(stereo.bytes, "x");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->channels, 2);
    EXPECT_EQ(r->samples.size(), 6u);
    EXPECT_DOUBLE_EQ(r->length_s(), 3.0 / 44100);
}

TEST(Wav, RefusesMalformedFiles) {
    // Four 16-bit samples take 8 bytes; cutting 3 leaves 5 behind a chunk header that still
    // announces 8.
    auto truncatedData = WavBytes::riff().fmt().data({1, 2, 3, 4}).done().bytes;
    truncatedData.resize(truncatedData.size() - 3);
    auto truncatedHeader = WavBytes::riff().fmt().done().bytes;
    // Twenty bytes are the 12-byte RIFF header and the 8-byte chunk header, so the format chunk is
    // announced but its body is absent.
    truncatedHeader.resize(20);
    // In "not WAVE", index 8 is the first letter of the form type, after "RIFF" and the 4-byte
    // size. The huge chunk size would wrap a 32-bit offset: 20 + 0xFFFFFFF0 comes to 4, back
    // inside the buffer.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short", {'R', 'I', 'F', 'F'}},
        {"not RIFF", WavBytes::riff().text("JUNK").done().bytes},
        {"not WAVE", [] { auto b = WavBytes::riff().fmt().data({1}).done().bytes; b[8] = 'X'; return b; }()},
        {"8-bit", WavBytes::riff().fmt(1, 1, 22050, 8).data({1}).done().bytes},
        {"float", WavBytes::riff().fmt(3, 1, 22050, 16).data({1}).done().bytes},
        {"no channels", WavBytes::riff().fmt(1, 0).data({1}).done().bytes},
        {"six channels", WavBytes::riff().fmt(1, 6).data({1}).done().bytes},
        {"zero rate", WavBytes::riff().fmt(1, 1, 0).data({1}).done().bytes},
        {"data before format", WavBytes::riff().data({1}).fmt().done().bytes},
        {"no data", WavBytes::riff().fmt().done().bytes},
        {"no format", WavBytes::riff().chunk("LIST", {}).done().bytes},
        {"short format", WavBytes::riff().chunk("fmt ", {1, 0, 1, 0}).data({1}).done().bytes},
        {"data past the end", truncatedData},
        {"header cut in the format", truncatedHeader},
        {"huge chunk size", WavBytes::riff().text("fmt ").u32(0xFFFFFFF0u).done().bytes},
    };
    for (const auto& c : cases) {
        const auto r = simit::wav::decode(c.bytes, "bad");
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.code(), simit::ErrorCode::Malformed) << c.what;
        EXPECT_FALSE(r.message().empty()) << c.what;
    }
}

TEST(Wav, TheLoaderReadsAssetsAndWarnsAboutMissingOrBadFiles) {
    simit::test::TempFolder dir;
    std::filesystem::create_directories(dir.file("Sounds"));
    WavBytes::write(dir.file("Sounds/tap.wav"), WavBytes::silence(0.25));
    WavBytes::write(dir.file("Sounds/bad.wav"), {'n', 'o', 'p', 'e'});
    simit::Engine engine;
    // All three folders are the temporary one, so the test does not depend on which of them assets
    // are read from.
    simit::paths::set({dir.path(), dir.path(), dir.path()});
    simit::wav::installLoader(engine.resources());
    // Capturing starts before the first load, so the zero warning count below covers the good
    // file's whole load.
    simit::LogCapture log;
    auto tap = engine.resources().load<simit::AudioClip>("Sounds/tap");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->name, "Sounds/tap");
    EXPECT_DOUBLE_EQ(tap->length_s(), 0.25);
    EXPECT_EQ(log.count(simit::LogLevel::Warning), 0u);

    // The asset name carries no extension; the warnings name the file with ".wav" added. Neither
    // failure stops later loads.
    EXPECT_FALSE(engine.resources().load<simit::AudioClip>("Sounds/none"));
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Warning, "Sounds/none.wav"));
    EXPECT_FALSE(engine.resources().load<simit::AudioClip>("Sounds/bad"));
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Warning, "Sounds/bad.wav is not a 16-bit PCM WAV"));
}

}  // namespace

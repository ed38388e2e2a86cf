// Start-up pictures and music decoded on the job pool and handed to the
// resource store: real PNG files and the baked Ogg Vorbis music in a temporary
// assets folder, with a damaged file of each kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/job_pool.h"
#include "platform/resources.h"
#include "platform/asset_prefetch.h"
#include "platform/audio.h"
#include "support/temp_folder.h"

using namespace simit;

namespace {

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void writePng(const std::string& path, int w, int h, std::uint8_t red) {
    PixelImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
    img.rgba[0] = red;
    writeFile(path, encodePng(img).value());
}

TEST(AssetPrefetch, HandsOverTheDecodedPicturesAndMusicOfTheChosenFoldersOnly) {
    test::TempFolder assets;
    writePng(assets.file("Textures/TableA.png"), 8, 4, 10);
    writePng(assets.file("Sprites/ui/badge.png"), 2, 3, 20);
    writePng(assets.file("Other/unlisted.png"), 2, 2, 30);
    writeFile(assets.file("Sprites/damaged.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    writeFile(assets.file("Sprites/notes.txt"), {'h', 'i'});
    std::filesystem::create_directories(assets.file("Sounds"));
    std::filesystem::copy_file(SIMIT_BINARY_DIR "/assets/Sounds/Incidental-music.ogg", assets.file("Sounds/music.ogg"));
    writeFile(assets.file("Sounds/damaged.ogg"), {'O', 'g', 'g', 'S', 0, 2});

    JobPool pool({.workers = 2, .handoffsPerPump = 1});
    AssetPrefetch prefetch(pool, assets.path(), {"Textures", "Sprites", "Sounds", "Missing"});
    Resources resources;
    std::vector<std::string> loaded;  // what the store's own loader was asked for afterwards
    resources.setTextureLoader([&loaded](const std::string& file) -> std::shared_ptr<Texture> {
        loaded.push_back(std::filesystem::path(file).filename().string());
        return nullptr;
    });
    bool clipLoaderAsked = false;
    resources.setLoader<AudioClip>([&clipLoaderAsked](const std::string&) -> std::shared_ptr<AudioClip> {
        clipLoaderAsked = true;
        return nullptr;
    });
    EXPECT_EQ(prefetch.handTo(resources), 3u) << "every decode is waited for, not one a pump";

    const auto table = resources.texture("Textures/TableA");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->name, "Textures/TableA");
    EXPECT_EQ(table->width, 8);
    EXPECT_EQ(table->height, 4);
    ASSERT_EQ(table->rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(table->rgba[0], 10);
    const auto badge = resources.texture("Sprites/ui/badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->rgba[0], 20);
    EXPECT_TRUE(loaded.empty()) << "prefetched pictures are not read again";
    // The music: 20 seconds of mono at 22050 Hz, as baked.
    const auto music = resources.load<AudioClip>("Sounds/music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->name, "Sounds/music");
    EXPECT_EQ(music->channels, 1);
    EXPECT_EQ(music->sampleRate, 22050);
    EXPECT_NEAR(music->lengthSeconds(), 20.0, 0.05);
    EXPECT_FALSE(clipLoaderAsked);
    EXPECT_FALSE(resources.load<AudioClip>("Sounds/damaged"));
    EXPECT_TRUE(clipLoaderAsked) << "the damaged sound is left to the ordinary loader";

    // The damaged picture and the unlisted folder go through the ordinary loader, which reports them.
    EXPECT_FALSE(resources.texture("Sprites/damaged"));
    EXPECT_FALSE(resources.texture("Other/unlisted"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"damaged.png", "unlisted.png"}));
}

}  // namespace

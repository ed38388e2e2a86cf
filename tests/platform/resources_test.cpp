// Resources found by path, as a table over every kind: a template, a
// texture, a sprite and a sound that are there come back, once loaded the
// same object every time, with no warning; one that is not there (or cannot
// be read) comes back empty, twice, with exactly one "Resource not found"
// warning naming its path, and building from an empty template builds
// nothing. The files sit in a real assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/wav.h"
#include "support/wav_bytes.h"
#include "support/temp_folder.h"

using namespace simit;
using simit::test::WavBytes;

namespace {

void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Decodes "<assets>/<path>.png" as the game's own loaders do.
std::shared_ptr<Texture> decodeTexture(const std::string& file) {
    Result<PixelImage> r = decodeImageFile(file);
    if (!r) return nullptr;
    auto t = std::make_shared<Texture>();
    t->width = r->width;
    t->height = r->height;
    t->rgba = std::move(r->rgba);
    return t;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Result<std::vector<std::uint8_t>> png = encodePng({2, 2, std::vector<std::uint8_t>(16, 200)});
        ASSERT_TRUE(png.ok()) << png.message();
        writeBytes(assets_.file("Textures/TableA.png"), *png);
        writeBytes(assets_.file("Sprites/shadow.png"), *png);
        writeBytes(assets_.file("Textures/torn.png"), {0x89, 'P', 'N', 'G'});
        std::filesystem::create_directories(assets_.file("Sounds"));
        WavBytes::write(assets_.file("Sounds/tap.wav"), WavBytes::silence(0.1));
    }
    // The folders belong to the engine: each engine of a case is pointed at the assets.
    void useAssets() { paths::set({assets_.path(), assets_.path(), assets_.path()}); }

    test::TempFolder assets_;
};

struct KindCase {
    std::string path;
    bool there;
    // Asks for the resource; returns its address (nullptr: empty).
    std::function<const void*(Resources&, const std::string&)> load;
};

TEST_F(ResourcesTest, WhatIsThereIsSharedWhatIsNotIsEmptyWithOneWarning) {
    auto templ = [](Resources& r, const std::string& p) -> const void* { return r.loadTemplate(p).get(); };
    auto texture = [](Resources& r, const std::string& p) -> const void* { return r.texture(p).get(); };
    auto sprite = [](Resources& r, const std::string& p) -> const void* { return r.sprite(p).get(); };
    auto sound = [](Resources& r, const std::string& p) -> const void* { return r.load<AudioClip>(p).get(); };
    const std::vector<KindCase> cases = {
        {"Prefabs/box", true, templ},
        {"Prefabs/none", false, templ},
        {"Textures/TableA", true, texture},
        {"Textures/none", false, texture},
        {"Textures/torn", false, texture},
        {"Sprites/shadow", true, sprite},
        {"Sprites/none", false, sprite},
        {"Sounds/tap", true, sound},
        {"Sounds/none", false, sound},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.path);
        Engine engine;
        useAssets();
        Resources& res = engine.resources();
        res.registerTemplate("Prefabs/box", [](Scene& s) -> GameObject& { return s.createObject("box"); });
        res.setTextureLoader(decodeTexture);
        wav::installLoader(res);
        LogCapture log;

        const void* first = c.load(res, c.path);
        const void* again = c.load(res, c.path);
        EXPECT_EQ(first, again) << "loaded once, then shared";
        std::size_t notFound = 0;
        for (const LogLine& line : log.lines())
            if (line.level == LogLevel::Warning && line.text == "Resource not found: " + c.path) ++notFound;
        if (c.there) {
            EXPECT_NE(first, nullptr);
            EXPECT_EQ(log.count(LogLevel::Warning), 0u);
        } else {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(notFound, 1u) << "one warning however often it is asked for";
        }
    }
}

TEST_F(ResourcesTest, ASpriteSharesItsTextureAndTemplatesBuildUnderTheirParent) {
    Engine engine;
    useAssets();
    Resources& res = engine.resources();
    res.setTextureLoader(decodeTexture);
    res.registerTemplate("Prefabs/box", [](Scene& s) -> GameObject& {
        GameObject& o = s.createObject("box");
        o.transform().setLocalPosition({1, 2, 3});
        return o;
    });

    const auto sprite = res.sprite("Sprites/shadow");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, res.texture("Sprites/shadow"));
    EXPECT_EQ(sprite->texture->name, "Sprites/shadow");
    EXPECT_EQ(sprite->texture->width, 2);

    GameObject& parent = engine.scene().createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    GameObject* built = res.instantiate(res.loadTemplate("Prefabs/box"), engine.scene(), &parent.transform());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->transform().parent(), &parent.transform());
    EXPECT_EQ(built->transform().localPosition(), Vector3(1, 2, 3)) << "placed as the template made it, under the parent";

    LogCapture log;
    const std::size_t objects = engine.scene().objectCount();
    EXPECT_EQ(res.instantiate(res.loadTemplate("Prefabs/none"), engine.scene()), nullptr);
    EXPECT_EQ(engine.scene().objectCount(), objects) << "an empty template builds nothing";
    EXPECT_TRUE(log.has(LogLevel::Warning, "Resource not found: Prefabs/none"));
}

}  // namespace

// Files on their way: what is asked for before its file arrives comes back at
// once as a placeholder that fills in place once the file is there and no
// longer awaited, a few a frame; one that stops being awaited without coming
// is missing, with the one warning. A picture may come as a JPEG instead.
TEST_F(ResourcesTest, WhatIsAskedForBeforeItArrivesIsHandedOverInPlaceLater) {
    Engine engine;
    useAssets();
    Resources& res = engine.resources();
    res.setTextureLoader(decodeTexture);
    wav::installLoader(res);
    std::set<std::string> onTheirWay{"Sprites/gamegoods/item_simitB", "Sounds/collect", "Textures/TableE",
                                     "Sprites/never"};
    res.setAwaited([&](const std::string& path) { return onTheirWay.count(path) > 0; });
    LogCapture log;

    const auto sprite = res.sprite("Sprites/gamegoods/item_simitB");
    const auto clip = res.load<AudioClip>("Sounds/collect");
    const auto table = res.texture("Textures/TableE");
    const auto never = res.texture("Sprites/never");
    ASSERT_TRUE(sprite && sprite->texture && clip && table && never);
    EXPECT_TRUE(sprite->texture->pending && sprite->texture->empty());
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_EQ(res.pendingCount(), 4u);
    EXPECT_EQ(res.handOverArrived(10), 0u) << "nothing has come yet";
    EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "on its way is not missing";

    const Result<std::vector<std::uint8_t>> png = encodePng({3, 2, std::vector<std::uint8_t>(24, 90)});
    ASSERT_TRUE(png.ok());
    writeBytes(assets_.file("Sprites/gamegoods/item_simitB.png"), *png);
    WavBytes::write(assets_.file("Sounds/collect.wav"), WavBytes::silence(0.2));
    writeBytes(assets_.file("Textures/TableE.jpg"), *png);  // a PNG under the other name: the decoder reads either
    const std::uint64_t shown = sprite->texture->version;
    onTheirWay = {"Sprites/never"};

    EXPECT_EQ(res.handOverArrived(2), 2u) << "a few a frame";
    EXPECT_EQ(res.handOverArrived(2), 1u);
    EXPECT_EQ(res.sprite("Sprites/gamegoods/item_simitB"), sprite) << "the same object, filled";
    EXPECT_FALSE(sprite->texture->pending);
    EXPECT_EQ(sprite->texture->width, 3);
    EXPECT_GT(sprite->texture->version, shown) << "the renderer uploads it anew";
    EXPECT_EQ(res.load<AudioClip>("Sounds/collect"), clip);
    EXPECT_NEAR(clip->length_s(), 0.2, 0.01);
    EXPECT_EQ(table->width, 3) << "the JPEG name is found";
    EXPECT_EQ(res.pendingCount(), 1u);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);

    onTheirWay.clear();
    EXPECT_EQ(res.handOverArrived(2), 0u);
    EXPECT_EQ(res.pendingCount(), 0u);
    EXPECT_FALSE(never->pending) << "no longer on its way: drawn as nothing, not as a placeholder";
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Resource not found: Sprites/never"));
}

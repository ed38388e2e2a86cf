// A play-like frame with the game's baked assets (table textures, shadow and
// sesame sprites, UI art and the font), saved as PNG for a look and checked
// for content. Skipped when the assets have not been baked into this build.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "desktop/render_fixture.h"
#include "platform/gl/png_file.h"
#include "platform/texture_file.h"
#include "platform/game_object.h"
#include "platform/paths.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

using namespace simit;

// The folder with the baked assets: SIMIT_ASSETS when it is set, otherwise the build folder's own.
// A variable that is set but empty counts as unset, so it never yields paths that start at
// "/Textures".
std::string assetsFolder() {
    if (const char* env = std::getenv("SIMIT_ASSETS"); env && *env) return env;
    return SIMIT_BINARY_DIR "/assets";
}

// A flat square in the plane y = 0, centred on the origin, with `half` as half its side. The UVs
// run from 0 to 1, so one tile shows its texture exactly once.
std::shared_ptr<MeshData> tableTop(float half) {
    auto m = std::make_shared<MeshData>();
    const Vector3 up(0, 1, 0);
    m->vertices = {{{-half, 0, -half}, up, {0, 0}}, {{half, 0, -half}, up, {1, 0}},
                   {{half, 0, half}, up, {1, 1}},   {{-half, 0, half}, up, {0, 1}}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// A ring lying flat around the y axis: `major` is the distance from its centre to the middle of
// the tube, `minor` the tube's radius. Both loops include their end value, so the first and last
// rows coincide and the seams are closed by repeated vertices: 33 * 17 = 561 in all.
std::shared_ptr<MeshData> torus(float major, float minor, Color tint) {
    auto m = std::make_shared<MeshData>();
    const int nu = 32, nv = 16;
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j) {
            const float u = 2 * kPi * static_cast<float>(i) / nu, v = 2 * kPi * static_cast<float>(j) / nv;
            // `c` is the point on the tube's centre line and `n` the unit direction outwards from
            // it, so `n` serves both as the normal and, times `minor`, as the offset to the
            // surface.
            const Vector3 c(std::cos(u) * major, 0, std::sin(u) * major);
            const Vector3 n(std::cos(u) * std::cos(v), std::sin(v), std::sin(u) * std::cos(v));
            Color k = tint;
            // Only the upper side gets seeds, picked by a fixed pattern and not at random, so each
            // run draws the same picture. For i = 1, j = 1 the sum is 10 and the vertex turns
            // light; for j = 2 it is 13 and the vertex keeps the tint.
            if (n.y > 0.3f && ((i * 7 + j * 3) % 5 == 0)) k = Color::rgb8(250, 235, 190);  // sesame
            m->vertices.push_back({c + n * minor, n, {0, 0}, k});
        }
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // Rows hold nv + 1 = 17 vertices, so `b` is the same place on the next row. The first
            // quad is 0, 17, 1 and 1, 17, 18; the last one ends at vertex 560, the last there is.
            const auto a = static_cast<std::uint32_t>(i * (nv + 1) + j), b = a + nv + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

TEST(DesktopAssets, PlayFrameWithTheBakedAssets) {
    const std::string assets = assetsFolder();
    if (!std::filesystem::exists(assets + "/Textures/TableA.png")) GTEST_SKIP() << "no baked assets in " << assets;
    OffscreenRender r(360, 640);
    if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
    // The asset folder and the texture loader are both set before the first texture or sprite is
    // asked for below.
    paths::set({.data = "", .config = "", .assets = assets});
    r.engine->resources().setTextureLoader(loadTextureFile);
    Resources& res = r.engine->resources();
    Scene& s = r.engine->scene();

    auto& cam = s.createObject("Camera");
    // The target is 22 below and 22 ahead, so the camera looks down at 45 degrees.
    cam.transform().setPosition({0, 22, -16});
    cam.transform().lookAt({0, 0, 6});
    cam.addComponent<Camera>();

    const char* names[] = {"Textures/TableA", "Textures/TableB", "Textures/TableC", "Textures/TableD", "Textures/TableE"};
    auto top = tableTop(5);
    // Tiles of side 10 set 10 apart meet without gaps and cover x from -25 to 25 and z from -15 to
    // 35.
    for (int x = -2; x <= 2; ++x)
        for (int z = -1; z <= 3; ++z) {
            auto& t = s.createObject("table");
            t.transform().setPosition({static_cast<float>(x) * 10, 0, static_cast<float>(z) * 10});
            auto& mr = t.addComponent<MeshRenderer>();
            mr.mesh = top;
            // One step in x moves on by one texture and one step in z by two, so tiles that share
            // an edge differ and each row shows all five. The middle tile of the second row, x = 0
            // and z = 0, gives 2 + 2 = 4, TableE.
            mr.material.mainTexture = res.texture(names[(x + 2 + (z + 1) * 2) % 5]);
            mr.material.glossiness = 0.25f;
        }
    auto bagel = torus(1.6f, 0.7f, Color::rgb8(196, 120, 52));
    auto shadow = res.sprite("Sprites/shadow");
    for (float x : {-4.0f, 4.0f}) {
        auto& b = s.createObject("bagel");
        // The height equals the tube's radius, so the bagel just touches the table.
        b.transform().setPosition({x, 0.7f, 2});
        auto& mr = b.addComponent<MeshRenderer>();
        mr.mesh = bagel;
        mr.material.glossiness = 0.5f;
        auto& sh = s.createObject("shadow");
        // Layers lie slightly apart to keep them from fighting over depth: table at 0, shadows at
        // 0.02, crumbs at 0.03.
        sh.transform().setPosition({x, 0.02f, 2});
        sh.transform().setEulerAngles({90, 0, 0});
        sh.transform().setLocalScale({3, 3, 3});
        sh.addComponent<SpriteRenderer>().sprite = shadow;
    }
    auto crumb = res.sprite("Sprites/susam");
    for (int i = 0; i < 20; ++i) {
        auto& c = s.createObject("crumb");
        // Sines of the index scatter the crumbs within 3 units of (0, 2) on each axis, in the same
        // places on each run.
        c.transform().setPosition({std::sin(static_cast<float>(i)) * 3, 0.03f, 2 + std::cos(static_cast<float>(i) * 1.7f) * 3});
        c.transform().setEulerAngles({90, static_cast<float>(i * 37), 0});
        c.addComponent<SpriteRenderer>().sprite = crumb;
    }

    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& badge = s.createObject("badge", &canvas.transform());
    auto& brt = badge.addComponent<RectTransform>();
    // Both anchors sit at the middle of the top edge, so the offsets alone give the size: 140 by
    // 80 units, starting 30 below the top.
    brt.anchorMin = brt.anchorMax = {0.5f, 1};
    brt.offsetMin = {-70, -110};
    brt.offsetMax = {70, -30};
    auto& bi = badge.addComponent<Image>();
    bi.color = Color::rgb8(60, 30, 20, 200);
    bi.cornerRadius = 20;
    auto& score = s.createObject("score", &badge.transform());
    score.addComponent<RectTransform>().stretch();
    auto& t = score.addComponent<Text>();
    t.text = "42";
    t.fontSize = 48;
    t.bold = true;
    t.color = Color::rgb8(255, 236, 200);
    auto& sound = s.createObject("sound", &canvas.transform());
    auto& srt = sound.addComponent<RectTransform>();
    srt.anchorMin = srt.anchorMax = {1, 1};
    srt.offsetMin = {-70, -70};
    srt.offsetMax = {-14, -14};
    auto& si = sound.addComponent<Image>();
    si.sprite = res.sprite("Sprites/button_sound_on");
    si.preserveAspect = true;
    auto& hint = s.createObject("hint", &canvas.transform());
    auto& hrt = hint.addComponent<RectTransform>();
    hrt.anchorMin = {0, 0};
    hrt.anchorMax = {1, 0};
    // The anchors span the whole bottom edge, so here the x offsets are margins of 20 on either
    // side, while the y offsets make a strip 90 units high.
    hrt.offsetMin = {20, 40};
    hrt.offsetMax = {-20, 130};
    auto& ht = hint.addComponent<Text>();
    ht.text = "Dokun ve simidi zıplat! Çayın yanına düşmesin.";
    ht.fontSize = 26;
    ht.color = Color::white();

    r.draw();
    r.draw();
    // Saved before the content checks, so the picture is there to look at even when they fail.
    ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/desktop_assets_play.png", r.width, r.height, r.pixels));
    int changes = 0;
    // Samples the red byte of one pixel in 53 and compares it with the pixel before it. A 360 x
    // 640 frame gives about 4,350 samples; a frame of one flat colour would count 0 changes.
    for (std::size_t i = 4; i < r.pixels.size(); i += 4 * 53)
        if (r.pixels[i] != r.pixels[i - 4]) ++changes;
    EXPECT_GT(changes, 200);
    // The floor below the middle is lit table, not the background.
    const std::uint8_t* f = r.at(60, 400);
    const Color bg = cam.getComponent<Camera>()->background;
    // The background's channels run from 0 to 1 and are scaled to bytes first. The red and green
    // differences are added, so 20 and 15 together are enough to pass.
    EXPECT_GT(std::abs(f[0] - static_cast<int>(bg.r * 255)) + std::abs(f[1] - static_cast<int>(bg.g * 255)), 30);
}

}  // namespace

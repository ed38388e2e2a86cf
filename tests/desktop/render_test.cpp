// The real renderer on the offscreen driver: a small scene (camera, a
// textured floor, a coloured box, a UI panel and a label) drawn at 360 × 640,
// saved as PNG into the build folder and checked for content.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/render_fixture.h"
#include "platform/gl/png_file.h"
#include "platform/texture_file.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

using namespace simit;

// Sixteen opaque texels of four bytes each fill the 64 bytes. Each call makes its own texture, so
// a test can edit the pixels in place without touching another object's.
std::shared_ptr<Texture> solidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = 4;
    t->height = 4;
    t->rgba.resize(64);
    for (int i = 0; i < 16; ++i) {
        t->rgba[static_cast<std::size_t>(i) * 4 + 0] = r;
        t->rgba[static_cast<std::size_t>(i) * 4 + 1] = g;
        t->rgba[static_cast<std::size_t>(i) * 4 + 2] = b;
        t->rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    return t;
}

std::shared_ptr<MeshData> floorQuad(float half) {
    auto m = std::make_shared<MeshData>();
    const Vector3 up(0, 1, 0);
    m->vertices = {{{-half, 0, -half}, up, {0, 0}}, {{half, 0, -half}, up, {1, 0}},
                   {{half, 0, half}, up, {1, 1}},   {{-half, 0, half}, up, {0, 1}}};
    // Both triangles wind so that the cross product of their edges points up, the same way as the
    // vertex normals. Reordering the indices of one would turn it to face down.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->computeBounds();
    return m;
}

// Builds a cube from its six face normals, with h as half the edge length. Each face has its own
// four vertices, 24 in all, because neighbouring faces need different normals at a shared corner.
std::shared_ptr<MeshData> box(float h) {
    auto m = std::make_shared<MeshData>();
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& f : n) {
        // The helper axis must not be parallel to the normal, or the cross product is zero and the
        // face collapses to a line. So the top and bottom faces take x and the others take y.
        const Vector3 a = std::abs(f.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 b = glm::cross(f, a);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (int k = 0; k < 4; ++k) {
            // The signs walk round the face: (-1,-1), (1,-1), (1,1), (-1,1). Since a × b equals
            // the normal, both triangles added below face outwards.
            const float s = (k == 1 || k == 2) ? 1.0f : -1.0f, t = (k >= 2) ? 1.0f : -1.0f;
            m->vertices.push_back({(f + a * s + b * t) * h, f, {0, 0}});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->computeBounds();
    return m;
}

// Parameter: multisampling samples (0 draws straight to the window, 4 through the offscreen buffer).
class RenderTest : public ::testing::TestWithParam<int> {
protected:
    RenderTest() : r(360, 640, GetParam()) {}
    void SetUp() override {
        // Without a window the fixture has no renderer or engine either, so this must come before
        // the first use of the engine. Skipping here also keeps the test body from running.
        if (!r.window) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine";
        Scene& s = r.engine->scene();
        auto& cam = s.createObject("Camera");
        cam.transform().setPosition({0, 12, -14});
        cam.transform().lookAt({0, 0, 2});
        cam.addComponent<Camera>();

        // The floor must stay the second object created: the texture test finds it as
        // objects()[1].
        auto& floor = s.createObject("Floor");
        auto& fr = floor.addComponent<MeshRenderer>();
        fr.mesh = floorQuad(30);
        fr.material.mainTexture = solidTexture(200, 120, 50);
        fr.material.glossiness = 0;

        auto& cube = s.createObject("Box");
        cube.transform().setPosition({3, 1, 0});
        auto& cr = cube.addComponent<MeshRenderer>();
        cr.mesh = box(1);
        cr.material.color = Color::rgb8(40, 200, 60);

        auto& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto& panel = s.createObject("Panel", &canvas.transform());
        auto& prt = panel.addComponent<RectTransform>();
        // Both anchors sit on the middle of the top edge, so the offsets alone give the size: 300
        // wide, 100 high, starting 20 below the top.
        prt.anchorMin = prt.anchorMax = {0.5f, 1};
        prt.offsetMin = {-150, -120};
        prt.offsetMax = {150, -20};
        auto& img = panel.addComponent<Image>();
        img.color = Color::rgb8(30, 60, 200);
        img.cornerRadius = 16;
        auto& label = s.createObject("Label", &panel.transform());
        auto& lrt = label.addComponent<RectTransform>();
        lrt.stretch();
        auto& text = label.addComponent<Text>();
        text.text = "Çay İçelim ğüşıö";
        text.fontSize = 36;
        text.color = Color::rgb8(255, 240, 40);
        panelRect = &prt;
    }
    OffscreenRender r;
    // Points at a component in the scene of r's engine and does not own it. It is set at the end
    // of SetUp.
    RectTransform* panelRect = nullptr;
};

TEST_P(RenderTest, SceneAndCanvasShowWhereTheyShould) {
    r.draw();
    ASSERT_EQ(r.width, 360);
    ASSERT_EQ(r.height, 640);
    // Saved before the content checks, so a failed check still leaves a picture to look at. The
    // sample count in the name keeps the two runs apart.
    ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/render_test_scene_" + std::to_string(GetParam()) + ".png", r.width,
                             r.height, r.pixels));

    // Not blank: many distinct colours.
    int changes = 0;
    // Looks at every 97th pixel and compares its red with that of the pixel before it. Starting at
    // byte 4 keeps i - 4 inside the buffer, and 97 shares no factor with the width of 360, so the
    // samples drift across the columns.
    for (std::size_t i = 4; i < r.pixels.size(); i += 4 * 97)
        if (r.pixels[i] != r.pixels[i - 4]) ++changes;
    EXPECT_GT(changes, 50);

    // The floor at the bottom centre: warm (red over green over blue), lit, not the background.
    const std::uint8_t* f = r.at(180, 560);
    EXPECT_GT(f[0], f[1]);
    EXPECT_GT(f[1], f[2]);
    EXPECT_GT(f[0], 90);

    // The box: green dominates somewhere right of centre.
    int green = 0;
    for (int y = 250; y < 500; ++y)
        for (int x = 180; x < 360; ++x) {
            const std::uint8_t* p = r.at(x, y);
            // The margin of 40 over both other channels keeps out the orange floor and grey tones.
            // The blue panel ends above row 250, where the search starts.
            if (p[1] > p[0] + 40 && p[1] > p[2] + 40) ++green;
        }
    EXPECT_GT(green, 100);

    // The panel: blue near its corner; its rounded corner shows what is behind.
    const Rect pr = panelRect->rect();
    // Pixels per canvas unit: 360 pixels show 400 units. Canvas y runs upwards and image rows
    // downwards, so px flips y, and canvas y 0 lands on row 639.
    const float k = 360.0f / 400.0f;
    const auto px = [&](float cx, float cy) { return r.at(static_cast<int>(cx * k), 640 - 1 - static_cast<int>(cy * k)); };
    // Twenty units in from the left is past the corner radius of 16, so this point is on the flat
    // blue.
    const std::uint8_t* b = px(pr.x + 20, pr.y + 8);
    EXPECT_GT(b[2], 150);
    EXPECT_LT(b[0], 80);
    // One unit in from the top left corner is 15 × √2, about 21, from the centre of the corner's
    // arc. That is more than the radius of 16, so the panel must not cover it.
    const std::uint8_t* corner = px(pr.x + 1, pr.y + pr.height - 1);
    EXPECT_LT(corner[2], 120) << "the rounded corner should not be filled";

    // The label: yellow letters inside the panel, none outside it.
    int yellowIn = 0, yellowOut = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::uint8_t* p = r.at(x, y);
            if (p[0] > 200 && p[1] > 190 && p[2] < 120) {
                // The reverse of px: takes the pixel back to canvas units with y upwards, to
                // compare it with the panel's rectangle.
                const Vector2 c(static_cast<float>(x) / k, static_cast<float>(640 - 1 - y) / k);
                (pr.contains(c) ? yellowIn : yellowOut)++;
            }
        }
    EXPECT_GT(yellowIn, 200);
    EXPECT_EQ(yellowOut, 0);
}

TEST_P(RenderTest, TextureChangesReachTheScreen) {
    r.draw();
    auto* floor = r.engine->scene().objects()[1]->getComponent<MeshRenderer>();
    ASSERT_NE(floor, nullptr);
    Texture& t = *floor->material.mainTexture;
    for (std::size_t i = 0; i < t.rgba.size(); i += 4) {
        t.rgba[i] = 20;
        t.rgba[i + 1] = 20;
        t.rgba[i + 2] = 220;
    }
    r.draw();
    // The pixels were edited but the version was not, so the renderer goes on using what it
    // uploaded for the first frame.
    const std::uint8_t* same = r.at(180, 560);
    EXPECT_GT(same[0], same[2]) << "unchanged version: the old copy stays";
    ++t.version;
    r.draw();
    const std::uint8_t* f = r.at(180, 560);
    EXPECT_GT(f[2], f[0]);
    // The new upload replaces the old one instead of adding a second. The floor has the only
    // texture this scene sets.
    EXPECT_EQ(r.renderer->cachedTextures(), 1u);
}

// Where pictures are let go after the upload (the desktop), the driver's copy
// keeps drawing them, and new pixels with a new version are uploaded.
TEST_P(RenderTest, PicturesLetGoAfterTheUploadStillDraw) {
    r.engine->setRenderer(nullptr);
    r.renderer = std::make_unique<GlRenderer>(
        RendererOptions{.assetsFolder = SIMIT_BINARY_DIR "/assets", .samples = GetParam(), .keepPictures = false});
    r.engine->setRenderer(r.renderer.get());
    auto* floor = r.engine->scene().objects()[1]->getComponent<MeshRenderer>();
    ASSERT_NE(floor, nullptr);
    Texture& t = *floor->material.mainTexture;
    r.draw();
    EXPECT_TRUE(t.rgba.empty()) << "the pixels are the driver's alone";
    EXPECT_EQ(t.width, 4);
    r.draw();
    const std::uint8_t* f = r.at(180, 560);
    EXPECT_GT(f[0], f[2]) << "still the warm floor";
    t.rgba.assign(64, 0);
    for (std::size_t i = 0; i < t.rgba.size(); i += 4) {
        t.rgba[i + 2] = 220;
        t.rgba[i + 3] = 255;
    }
    ++t.version;
    r.draw();
    f = r.at(180, 560);
    EXPECT_GT(f[2], f[0]) << "the new pixels";
    EXPECT_TRUE(t.rgba.empty());
}

TEST_P(RenderTest, ScreenshotIsAPngOfTheFrame) {
    r.draw();
    const std::string path = SIMIT_BINARY_DIR "/render_test_screenshot.png";
    ASSERT_TRUE(r.renderer->saveScreenshot(path));
    auto t = loadTextureFile(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 360);
    EXPECT_EQ(t->height, 640);
    // PNG is lossless and no frame is drawn between reading back and saving, so the bytes must
    // match exactly, including the order of the rows.
    EXPECT_EQ(std::vector<std::uint8_t>(t->rgba.begin(), t->rgba.end()), r.pixels);
}

// While frames miss, the scene is drawn smaller and stretched over the
// window; the UI over it keeps every pixel, and at the whole size again the
// frame is as it was.
TEST_P(RenderTest, ASmallerSceneKeepsTheUiSharp) {
    r.draw();
    const std::vector<std::uint8_t> whole = r.pixels;
    r.renderer->setSceneScale(0.6f);
    r.draw();
    const std::vector<std::uint8_t> smaller = r.pixels;
    ASSERT_TRUE(writePngFile(SIMIT_BINARY_DIR "/render_test_scene_smaller_" + std::to_string(GetParam()) + ".png",
                             r.width, r.height, smaller));
    r.renderer->setSceneScale(1);
    r.draw();
    EXPECT_EQ(r.pixels, whole) << "back at the whole size, the frame is as before";

    const Rect pr = panelRect->rect();
    const float k = 360.0f / 400.0f;
    // The panel's inside in window rows from the top, its rounded edge left out.
    const int x0 = static_cast<int>(pr.x * k) + 12, x1 = static_cast<int>((pr.x + pr.width) * k) - 12;
    const int y0 = 640 - static_cast<int>((pr.y + pr.height) * k) + 12, y1 = 640 - static_cast<int>(pr.y * k) - 12;
    long uiDiffer = 0, sceneDiffer = 0, scenePixels = 0;
    double sceneError = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 360 + static_cast<std::size_t>(x)) * 4;
            const int d = std::max({std::abs(whole[i] - smaller[i]), std::abs(whole[i + 1] - smaller[i + 1]),
                                    std::abs(whole[i + 2] - smaller[i + 2])});
            if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                uiDiffer += d > 0 ? 1 : 0;
            } else if (y > y1 + 40) {  // well below the panel: the scene alone
                ++scenePixels;
                sceneDiffer += d > 8 ? 1 : 0;
                sceneError += static_cast<double>(d) * d;
            }
        }
    EXPECT_EQ(uiDiffer, 0) << "the panel and its letters are drawn at every pixel";
    ASSERT_GT(scenePixels, 100000);
    EXPECT_GT(sceneDiffer, 0) << "the scene was drawn smaller";
    // The same picture, only softer: the box's edges, the floor's light.
    EXPECT_LT(std::sqrt(sceneError / static_cast<double>(scenePixels)), 6.0);
    int green = 0;
    for (int y = 250; y < 500; ++y)
        for (int x = 180; x < 360; ++x) {
            const std::uint8_t* p = &smaller[(static_cast<std::size_t>(y) * 360 + static_cast<std::size_t>(x)) * 4];
            if (p[1] > p[0] + 40 && p[1] > p[2] + 40) ++green;
        }
    EXPECT_GT(green, 100);
}

// A closed mesh's back faces are left out: seen from outside it looks the
// same (its front hides them), seen from inside nothing of it shows; an open
// one shows its inside.
TEST_P(RenderTest, AClosedMeshLeavesOutItsBackFaces) {
    auto* cube = r.engine->scene().objects()[2]->getComponent<MeshRenderer>();
    ASSERT_NE(cube, nullptr);
    auto closedBox = std::make_shared<MeshData>(*cube->mesh);
    closedBox->closed = true;
    r.draw();
    const std::vector<std::uint8_t> open = r.pixels;
    cube->mesh = closedBox;
    r.draw();
    // From outside the front faces hide the back ones (multisampling may weigh a silhouette's edge a little otherwise).
    int differ = 0;
    for (std::size_t i = 0; i < open.size(); ++i) differ += std::abs(open[i] - r.pixels[i]) > 8 ? 1 : 0;
    EXPECT_LT(differ, 16);

    // From inside the box, looking at its far wall.
    Transform& cam = r.engine->scene().objects()[0]->transform();
    cam.setPosition({3, 1, 0});
    cam.lookAt({3, 1, 5});
    const auto green = [&] {
        int n = 0;
        for (int y = 0; y < r.height; y += 4)
            for (int x = 0; x < r.width; x += 4) {
                const std::uint8_t* p = r.at(x, y);
                if (p[1] > p[0] + 40 && p[1] > p[2] + 40) ++n;
            }
        return n;
    };
    r.draw();
    EXPECT_EQ(green(), 0) << "closed: no back face shows";
    cube->mesh = std::make_shared<MeshData>(*closedBox);
    const_cast<MeshData&>(*cube->mesh).closed = false;
    r.draw();
    EXPECT_GT(green(), 1000) << "open: its inside shows";
}

// On a software rasteriser the first frame draws every look of the UI with one
// program, and the frames after it with each look's own as they come: the same
// pixels either way, for plain shapes and pictures, square and rounded, and letters.
TEST_P(RenderTest, TheFirstFrameLooksAsTheFramesAfterIt) {
    r.engine->setRenderer(nullptr);
    r.renderer = std::make_unique<GlRenderer>(RendererOptions{
        .assetsFolder = SIMIT_BINARY_DIR "/assets", .samples = GetParam(), .softwareRasteriser = true});
    r.engine->setRenderer(r.renderer.get());
    auto picture = std::make_shared<Texture>();
    picture->width = picture->height = 16;
    for (int i = 0; i < 256; ++i)
        picture->rgba.insert(picture->rgba.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                   static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(128 + i / 2)});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = picture;
    Scene& s = r.engine->scene();
    Transform& canvas = s.objects()[3]->transform();
    const auto add = [&](float x, float radius, bool withPicture) {
        auto& o = s.createObject("Look", &canvas);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.offsetMin = {x, 40};
        rt.offsetMax = {x + 80, 150};
        auto& img = o.addComponent<Image>();
        img.color = withPicture ? Color::white() : Color{0.9f, 0.3f, 0.2f, 0.6f};
        img.cornerRadius = radius;
        if (withPicture) img.sprite = sprite;
    };
    add(10, 0, false);
    add(100, 0, true);
    add(190, 24, true);
    add(280, 12, false);
    r.draw();
    const std::vector<std::uint8_t> first = r.pixels;
    for (int frame = 2; frame <= 10; ++frame) {
        r.draw();
        ASSERT_EQ(r.pixels, first) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, RenderTest, ::testing::Values(0, 4));

}  // namespace

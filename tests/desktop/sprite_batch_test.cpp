// Sprites share one streamed buffer and neighbours of one texture one draw
// call, without changing what is drawn over what: the drawing order (sorting
// order, then far to near) still decides.
#include <gtest/gtest.h>

#include "desktop/render_fixture.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace {

using namespace simit;

std::shared_ptr<Sprite> solidSprite(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 4;
    t->rgba.resize(64);
    for (std::size_t i = 0; i < 16; ++i) {
        t->rgba[i * 4] = r;
        t->rgba[i * 4 + 1] = g;
        t->rgba[i * 4 + 2] = b;
        t->rgba[i * 4 + 3] = 255;
    }
    auto s = std::make_shared<Sprite>();
    s->texture = t;
    s->pixelsPerUnit = 4;  // one unit across
    return s;
}

struct SpriteScene {
    explicit SpriteScene(OffscreenRender& r) : scene(r.engine->scene()) {
        auto& cam = scene.createObject("Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>().background = Color::black();
    }
    // A sprite facing the camera at depth z, `size` units across.
    SpriteRenderer& add(const std::shared_ptr<Sprite>& sprite, Vector3 at, float size, int order = 0) {
        auto& o = scene.createObject("sprite");
        o.transform().setPosition(at);
        o.transform().setLocalScale({size, size, 1});
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        return r;
    }
    Scene& scene;
};

TEST(SpriteBatch, DrawingOrderHoldsAcrossTexturesAndRunsShareADraw) {
    OffscreenRender r(200, 200);
    if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
    SpriteScene s(r);
    const auto red = solidSprite(255, 0, 0), green = solidSprite(0, 255, 0), blue = solidSprite(0, 0, 255);
    // Made near to far, so scene order is not drawing order: the sort must put the nearest red last.
    s.add(red, {0, 0, -2}, 1);
    s.add(green, {0, 0, 0}, 2);
    s.add(red, {0, 0, 2}, 3);
    // A higher sorting order draws later whatever its depth.
    // Both on one line of sight, 0.15 of the distance to the right of the axis.
    s.add(blue, {2.1f, 0, 4}, 1.2f, 1);
    s.add(green, {0.9f, 0, -4}, 0.6f);
    // Twenty more red ones round the edge, far behind the rest: one run with the far red.
    for (int i = 0; i < 20; ++i) s.add(red, {-4.0f + 0.4f * static_cast<float>(i), -3.5f, 8}, 0.3f);
    r.draw();
    const auto colourAt = [&](int x, int y) {
        const std::uint8_t* p = r.at(x, y);
        return std::array<int, 3>{p[0] > 128, p[1] > 128, p[2] > 128};
    };
    EXPECT_EQ(colourAt(100, 100), (std::array<int, 3>{1, 0, 0})) << "the nearest sprite, red, on top";
    // A 60° view 200 pixels tall: an offset of d at distance z shows d / z / tan 30° × 100 pixels off centre.
    EXPECT_EQ(colourAt(100, 86), (std::array<int, 3>{0, 1, 0})) << "the middle green one shows round the red";
    EXPECT_EQ(colourAt(100, 81), (std::array<int, 3>{1, 0, 0})) << "the far red one round both";
    // The blue one is behind the small green one but sorts later: it covers it.
    const int bx = 100 + static_cast<int>(0.15f / std::tan(glm::radians(30.0f)) * 100.0f);
    EXPECT_EQ(colourAt(bx, 100), (std::array<int, 3>{0, 0, 1}));
    const RenderStats& st = r.renderer->lastFrame();
    EXPECT_EQ(st.spritesDrawn, 25);
    // Far reds (the row and the back one) | green | near red | green | blue: five runs of one texture.
    EXPECT_EQ(st.sceneDrawCalls, 5);
}

TEST(SpriteBatch, ManyMoreSpritesThanTheBufferFirstHeld) {
    OffscreenRender r(120, 120);
    if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
    SpriteScene s(r);
    const auto red = solidSprite(255, 0, 0);
    for (int i = 0; i < 300; ++i) s.add(red, {0, 0, static_cast<float>(i) * 0.01f}, 1);
    r.draw();
    for (int i = 300; i < 900; ++i) s.add(red, {0, 0, static_cast<float>(i) * 0.01f}, 1);
    r.draw();
    EXPECT_EQ(r.renderer->lastFrame().spritesDrawn, 900);
    EXPECT_EQ(r.renderer->lastFrame().sceneDrawCalls, 1);
    EXPECT_GT(r.at(60, 60)[0], 200);
}

}  // namespace

// How the canvas lies on screens of every shape (the reference rectangle
// always fits, insets shrink the safe area), rectangles anchored to the safe
// area, taps mapped through the same fit, and the camera's lens shift: what
// the camera shows at a pixel is what a ray through that pixel meets.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"

using namespace simit;

namespace {

constexpr float kW = UiSystem::kReferenceWidth;
constexpr float kH = UiSystem::kReferenceHeight;

// The insets are screen pixels taken from the left, bottom, right and top, in that order; the safe
// rectangle is in canvas units from the bottom left.
struct FitCase {
    const char* what;
    Vector2 screen;
    Insets insets;
    Vector2 size;  // canvas units
    Rect safe;
};

// The scale is the smaller of safe width over 400 and safe height over 711.1, so one side fits
// exactly and the other may have room to spare. On 1080 x 2520 the width decides: 2.7 pixels a
// unit and a canvas 933.3 units tall. On 1280 x 720 the height decides: 1.0125 pixels a unit and a
// canvas 1264.2 wide. A screen of no size gives the reference rectangle itself.
TEST(CanvasFit, TheReferenceRectangleFitsInsideTheSafeArea) {
    const FitCase cases[] = {
        {"9:16 at reference scale", {400, kH}, {}, {400, kH}, {0, 0, 400, kH}},
        {"tall phone: taller canvas", {1080, 2520}, {}, {400, 2520 / 2.7f}, {0, 0, 400, 2520 / 2.7f}},
        {"landscape: wider canvas", {1280, 720}, {}, {1280 * kH / 720, kH}, {0, 0, 1280 * kH / 720, kH}},
        {"square", {800, 800}, {}, {kH, kH}, {0, 0, kH, kH}},
        {"a notch and a gesture bar", {400, kH + 60}, {0, 20, 0, 40}, {400, kH + 60}, {0, 20, 400, kH}},
        {"side insets in landscape", {1000 + 2 * 50, kH}, {50, 0, 50, 0}, {1100, kH}, {50, 0, 1000, kH}},
        {"no screen yet", {0, 0}, {}, {400, kH}, {0, 0, 400, kH}},
    };
    for (const FitCase& c : cases) {
        const CanvasFit f = UiSystem::fit(c.screen, c.insets);
        EXPECT_NEAR(f.size.x, c.size.x, 0.05f) << c.what;
        EXPECT_NEAR(f.size.y, c.size.y, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.x, c.safe.x, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.y, c.safe.y, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.width, c.safe.width, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.height, c.safe.height, 0.05f) << c.what;
        // The rule itself, checked apart from the row's own numbers: the safe area holds the whole
        // reference rectangle, rounding aside.
        EXPECT_GE(f.safe.width, kW - 0.05f) << c.what;
        EXPECT_GE(f.safe.height, kH - 0.05f) << c.what;
    }
}

// The side insets add up to 600 pixels on a screen 400 wide, which would leave a width of -200.
// The scale must still come out positive, and the safe area must not run past the canvas's right
// edge.
TEST(CanvasFit, InsetsLargerThanTheScreenLeaveAPixel) {
    const CanvasFit f = UiSystem::fit({400, 400}, {300, 0, 300, 0});
    EXPECT_GT(f.pixelsPerUnit, 0);
    EXPECT_TRUE(std::isfinite(f.size.x));
    EXPECT_LE(f.safe.x + f.safe.width, f.size.x + 0.01f);
}

class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    GameObject* canvas = nullptr;

    RectTransform& add(const char* name, GameObject& parent) {
        return engine.scene().createObject(name, &parent.transform()).addComponent<RectTransform>();
    }
    void SetUp() override {
        engine.assemble([&](Scene& scene) {
            canvas = &scene.createObject("canvas");
            canvas->addComponent<Canvas>();
            canvas->addComponent<RectTransform>().stretch();
        });
    }
};

TEST_F(UiFixture, ASafeAreaPanelKeepsItsControlsOffTheInsets) {
    RectTransform& panel = add("panel", *canvas);
    panel.stretch();
    panel.gameObject().addComponent<SafeArea>();
    RectTransform& corner = add("corner", panel.gameObject());
    corner.anchorMin = corner.anchorMax = {1, 1};
    corner.offsetMin = {-50, -50};
    corner.offsetMax = {0, 0};
    RectTransform& cover = add("cover", *canvas);
    cover.stretch();

    const Insets insets{30, 60, 30, 90};  // pixels, on a 2-pixels-per-unit screen
    // The insets leave 860 x 1422.2 pixels, and the height decides the scale: 2, against 2.15 for
    // the width. The panel starts at 30 / 2 = 15 and 60 / 2 = 30 and is 860 / 2 = 430 wide, so its
    // corner child ends at 445.
    UiSystem::layout(engine.scene(), {2 * 460, 2 * kH + 150}, true, insets);
    const Rect& p = panel.rect();
    EXPECT_NEAR(p.x, 15, 0.01f);
    EXPECT_NEAR(p.y, 30, 0.01f);
    EXPECT_NEAR(p.width, 430, 0.01f);
    EXPECT_NEAR(p.height, kH, 0.01f);
    EXPECT_NEAR(corner.rect().right(), 445, 0.01f);
    EXPECT_NEAR(corner.rect().top(), 30 + kH, 0.01f);
    EXPECT_NEAR(cover.rect().height, kH + 75, 0.01f) << "what is not in a safe area covers the whole screen";
}

TEST_F(UiFixture, ATapIsMappedThroughTheSameFit) {
    RectTransform& b = add("button", *canvas);
    b.anchorMin = b.anchorMax = {1, 0};
    b.offsetMin = {-60, 0};
    b.offsetMax = {0, 60};
    int clicks = 0;
    b.gameObject().addComponent<Button>().onClick = [&] { ++clicks; };
    engine.screen() = {1280, 720, 96};
    // The button's rectangle is read below, so a frame has to lay it out first.
    engine.frame(0.016f);
    // The canvas is 1264 units wide here; the button's bottom right corner is the screen's.
    const Vector2 p = UiSystem::canvasToScreen(b.rect().center(), engine.screen().size());
    // The centre is 30 units in from the right edge: 1234.2 units at 1.0125 pixels each, about
    // 1249.6 pixels.
    EXPECT_GT(p.x, 1280 - 60);
    engine.input().press(0, p);
    engine.frame(0.016f);
    engine.input().release(0);
    engine.frame(0.016f);
    EXPECT_EQ(clicks, 1);
}

TEST(CameraLens, WhatIsShownAtAPixelIsWhatItsRayMeets) {
    Engine engine;
    Camera* cam = nullptr;
    engine.assemble([&](Scene& scene) {
        GameObject& o = scene.createObject("camera");
        cam = &o.addComponent<Camera>();
        o.transform().setPosition({1, 5, -8});
        o.transform().lookAt({0, 0, 4});
    });
    const Vector2 screen{900, 500};
    const Vector3 point{2, 1, 3};
    // The zero shift has to come first, because its pixel is the baseline for the others. A shift
    // of 0.2 on a screen 900 wide then moves the point 180 pixels, and -0.3 on 500 high moves it
    // by -150.
    const Vector2 shifts[] = {{0, 0}, {0.2f, 0}, {0, -0.3f}, {-0.1f, 0.25f}};
    Vector2 unshifted{};
    for (const Vector2 shift : shifts) {
        cam->lensShift = shift;
        cam->fieldOfView = 50;
        const Vector3 shown = cam->worldToScreenPoint(point, screen);
        if (shift == Vector2{0, 0}) unshifted = {shown.x, shown.y};
        // The picture moves by the shift's fraction of the screen, and nothing else changes.
        EXPECT_NEAR(shown.x, unshifted.x + shift.x * screen.x, 0.05f);
        EXPECT_NEAR(shown.y, unshifted.y + shift.y * screen.y, 0.05f);
        const Ray ray = cam->screenPointToRay({shown.x, shown.y}, screen);
        const Vector3 toPoint = glm::normalize(point - ray.origin);
        // For unit vectors this allows about 0.26 degrees between the ray and the line to the
        // point. It fails if the shift enters one direction of the mapping and not the other.
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f) << shift.x << ", " << shift.y;
    }
}

}  // namespace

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

// A screen ten times that size in pixels (so the reference's 711.1 is a whole number of them) with
// ten times those insets.
Screen screenOf(Vector2 size, Insets insets = {}) {
    return {.width = static_cast<int>(std::lround(size.x * 10)),
            .height = static_cast<int>(std::lround(size.y * 10)),
            .safeArea = {insets.left * 10, insets.bottom * 10, insets.right * 10, insets.top * 10}};
}

// The insets are screen pixels taken from the left, bottom, right and top, in that order; the safe
// rectangle is in canvas units from the bottom left.
struct FitCase {
    const char* what;
    Vector2 screen;
    Insets insets;
    Vector2 size;  // canvas units
    Rect safe;
};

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
        const CanvasFit f = UiSystem::fit(screenOf(c.screen, c.insets));
        EXPECT_NEAR(f.size.x, c.size.x, 0.05f) << c.what;
        EXPECT_NEAR(f.size.y, c.size.y, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.x, c.safe.x, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.y, c.safe.y, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.width, c.safe.width, 0.05f) << c.what;
        EXPECT_NEAR(f.safe.height, c.safe.height, 0.05f) << c.what;
        EXPECT_GE(f.safe.width, kW - 0.05f) << c.what;
        EXPECT_GE(f.safe.height, kH - 0.05f) << c.what;
    }
}

// Where fitting the portrait rectangle would draw a unit smaller than a thumb
// needs, the unit keeps its smallest size in points, or as near it as a canvas
// of the shortest tall or the smallest wide shape still allows; elsewhere the
// fit is the reference one.
TEST(CanvasFit, AUnitKeepsAThumbsSizeWhereALayoutStillFits) {
    struct Case {
        const char* what;
        Screen screen;
        float pointsPerUnit;  // expected
        Vector2 safe;         // expected safe area, units
    };
    const auto phone = [](int w, int h, float ratio, Insets insetPoints = {}) {
        return Screen{.width = static_cast<int>(std::lround(w * ratio)),
                      .height = static_cast<int>(std::lround(h * ratio)),
                      .safeArea = {insetPoints.left * ratio, insetPoints.bottom * ratio, insetPoints.right * ratio,
                                   insetPoints.top * ratio},
                      .pixelsPerPoint = ratio};
    };
    const Case cases[] = {
        {"a phone held upright: the reference fit", phone(390, 844, 3), 0.975f, {400, 844 / 0.975f}},
        {"the same with a notch", phone(390, 844, 3, {0, 34, 0, 47}), 0.975f, {400, 763 / 0.975f}},
        {"turned on its side", phone(844, 390, 3), 0.8f, {1055, 487.5f}},
        {"turned, the notch on the left", phone(844, 390, 3, {47, 21, 0, 0}), 0.8f, {996.25f, 461.25f}},
        {"a short browser window upright", phone(375, 548, 2), 0.8f, {468.75f, 685}},
        {"too short for any layout at a thumb's size: as large as a wide canvas fits",
         phone(568, 270, 2),
         0.675f,
         {841.5f, 400}},
        {"a desktop window at its smallest", phone(320, 400, 1), 0.625f, {512, 640}},
        {"a short wide desktop window", phone(1280, 540, 1), 0.8f, {1600, 675}},
        {"a monitor drawn at two pixels a point", phone(1280, 720, 2), 720 / kH, {1280 * kH / 720, kH}},
    };
    for (const Case& c : cases) {
        const CanvasFit f = UiSystem::fit(c.screen);
        EXPECT_NEAR(f.pixelsPerUnit / c.screen.pixelsPerPoint, c.pointsPerUnit, 0.002f) << c.what;
        EXPECT_NEAR(f.safe.width, c.safe.x, 0.3f) << c.what;
        EXPECT_NEAR(f.safe.height, c.safe.y, 0.3f) << c.what;
        const bool holdsTall = f.safe.width >= kW - 0.05f && f.safe.height >= UiSystem::kShortestTallHeight - 0.05f;
        const bool holdsWide = f.safe.width >= UiSystem::kSmallestWideWidth - 0.05f &&
                               f.safe.height >= UiSystem::kSmallestWideHeight - 0.05f;
        EXPECT_TRUE(holdsTall || holdsWide) << c.what << ": no layout fits " << f.safe.width << " x " << f.safe.height;
    }
}

TEST(CanvasFit, InsetsLargerThanTheScreenLeaveAPixel) {
    const CanvasFit f = UiSystem::fit(Screen{.width = 400, .height = 400, .safeArea = {300, 0, 300, 0}});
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

    const Insets insets{30, 60, 30, 90};  // a tenth of the pixels, on a 20-pixels-per-unit screen
    UiSystem::layout(engine.scene(), screenOf({2 * 460, 2 * kH + 150}, insets), true);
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
    engine.frame(0.016f);
    // The canvas is 1264 units wide here; the button's bottom right corner is the screen's.
    const Vector2 p = UiSystem::canvasToScreen(b.rect().center(), engine.screen());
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

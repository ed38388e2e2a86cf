// The lens fit: for targets of every shape and place on the screen, every
// sphere shows inside the target, the fit is as large as it can be (the
// spheres reach the target's edges along one axis), and it is centred.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/camera_framing.h"
#include "platform/engine.h"
#include "platform/game_object.h"

using namespace simit;
using simit::app::fitLens;
using simit::app::Sphere;

namespace {

// Puts the field of view and shift from fitLens on a real Camera and projects each sphere with
// worldToScreenPoint, so the fit is judged by the camera's own projection. A case pairs a screen
// size with a target rectangle in the same pixels, and `what` names it in failures. The second
// test gives fitLens inputs that allow no fit and expects the usual lens back.
struct Case {
    const char* what;
    Vector2 screen;
    Rect target;
};

TEST(FitLens, ThePlayFieldFillsEachTargetAndStaysInside) {
    const Case cases[] = {
        {"a phone, all of it", {450, 800}, {0, 0, 450, 800}},
        {"a phone above a banner, below a score", {450, 800}, {9, 65, 432, 620}},
        {"a wide monitor above a tall banner", {2560, 1080}, {12, 332, 2536, 736}},
        {"the left half of a square", {800, 800}, {0, 100, 400, 700}},
        {"a small box off the centre", {1280, 720}, {900, 500, 200, 120}},
    };
    Engine engine;
    Camera* cam = nullptr;
    engine.assemble([&](Scene& scene) { cam = &scene.createObject("camera").addComponent<Camera>(); });
    const auto& field = simit::app::playFieldAtRest();
    // With an empty field the bounds would keep their starting values and the four edge checks
    // would pass without testing anything.
    ASSERT_GT(field.size(), 20u);
    for (const Case& c : cases) {
        const simit::app::Lens lens = fitLens(field, c.target, c.screen);
        cam->fieldOfView = lens.fieldOfView;
        cam->lensShift = lens.lensShift;
        // The camera sits at the origin looking along +z: its space is the world's.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Sphere& s : field) {
            const Vector3 p = cam->worldToScreenPoint(s.centre, c.screen);
            // The next line divides by the depth, so a sphere at or behind the camera has to end
            // the test here.
            ASSERT_GT(p.z, 0) << c.what;
            // The sphere's radius in pixels: 57.2957795 turns degrees into radians, and the field
            // of view spans the screen's height. With radius 1, depth 10, height 800 and 60
            // degrees it is 0.1 * 800 / (2 * 0.577), about 69.
            const float reach = s.radius / p.z * c.screen.y / (2 * std::tan(lens.fieldOfView / 57.2957795f / 2));
            x0 = std::min(x0, p.x - reach);
            x1 = std::max(x1, p.x + reach);
            y0 = std::min(y0, p.y - reach);
            y1 = std::max(y1, p.y + reach);
        }
        // Three percent of the target's longer side: 18.6 pixels for the 432 by 620 target.
        const float slack = 0.03f * std::max(c.target.width, c.target.height);
        EXPECT_GE(x0, c.target.x - slack) << c.what;
        EXPECT_LE(x1, c.target.right() + slack) << c.what;
        EXPECT_GE(y0, c.target.y - slack) << c.what;
        EXPECT_LE(y1, c.target.top() + slack) << c.what;
        // Twice the slack, once for each edge: a 432 wide target counts as filled from just above
        // 394.8.
        const bool fillsWidth = x1 - x0 > c.target.width - 2 * slack;
        const bool fillsHeight = y1 - y0 > c.target.height - 2 * slack;
        // One axis is enough, since the field and the target seldom have the same proportions.
        EXPECT_TRUE(fillsWidth || fillsHeight) << c.what << ": the field could be shown larger";
        EXPECT_NEAR((x0 + x1) / 2, c.target.center().x, slack) << c.what;
        EXPECT_NEAR((y0 + y1) / 2, c.target.center().y, slack) << c.what;
    }
}

TEST(FitLens, NothingToShowOrNowhereToShowItKeepsTheUsualLens) {
    // Centre at z = -5 with radius 1: the whole sphere lies behind the camera.
    const std::vector<Sphere> behind{{{0, 0, -5}, 1}};
    const simit::app::Lens none = fitLens({}, {0, 0, 100, 100}, {100, 100});
    const simit::app::Lens back = fitLens(behind, {0, 0, 100, 100}, {100, 100});
    const std::vector<Sphere> one{{{0, 0, 10}, 1}};
    // The sphere is visible here, but the target has no width.
    const simit::app::Lens flat = fitLens(one, {0, 0, 0, 100}, {100, 100});
    for (const simit::app::Lens& l : {none, back, flat}) {
        EXPECT_FLOAT_EQ(l.fieldOfView, 60);
        EXPECT_EQ(l.lensShift, Vector2(0, 0));
    }
}

}  // namespace

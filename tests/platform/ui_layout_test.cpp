// Where the layout pass puts rectangles, as a table on a small fixture: a
// canvas of 400 x 711.1 units on a screen of as many pixels, one panel under
// it, and the rectangles of each case under the panel. Anchors and offsets,
// the pivot, the transform's position and scale, the aspect-ratio fitter,
// resizing about the pivot, and row and column layouts with padding, spacing
// and hidden children.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

using namespace simit;

namespace {

// Checks layout results against a table: a case builds rectangles under a stretched panel, one
// layout pass places them, and the resulting rects are compared with expected ones in the order
// the case returned them. A rect is read only after that pass, because anchors, offsets, pivots,
// scales and helper components are merely inputs to it. Each case gets a scene of its own, so
// boxes from one cannot disturb another. Expected values are written in terms of the reference
// size, which keeps its fractional height out of the table.
constexpr float kW = UiSystem::kReferenceWidth;
constexpr float kH = UiSystem::kReferenceHeight;

class Placement {
public:
    Placement() {
        // The builder has to run before the constructor returns, since it sets panel_, which
        // panel() dereferences without a check.
        engine_.assemble([&](Scene& scene) {
            GameObject& canvas = scene.createObject("canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            panel_ = &scene.createObject("panel", &canvas.transform());
            // Stretched without margins, the panel covers the whole canvas, so positions inside
            // the panel are canvas positions too.
            panel_->addComponent<RectTransform>().stretch();
        });
    }
    RectTransform& panel() { return *panel_->getComponent<RectTransform>(); }
    // Leaves the anchors at their defaults; the caller sets them, or uses box, which relies on
    // those defaults meeting at the parent's centre.
    RectTransform& add(RectTransform& parent) {
        return engine_.scene().createObject("box", &parent.transform()).addComponent<RectTransform>();
    }
    // A box centred in its parent, `w` x `h` units.
    RectTransform& box(RectTransform& parent, float w, float h) {
        RectTransform& r = add(parent);
        // Offsets are measured from the anchors. For 100 x 60 they are (-50, -30) and (50, 30),
        // which puts the left edge at 200 - 50 = 150 on the 400-unit canvas.
        r.offsetMin = {-w / 2, -h / 2};
        r.offsetMax = {w / 2, h / 2};
        return r;
    }
    // Ten pixels a unit, so the canvas is the reference rectangle to the pixel.
    void layout() { UiSystem::layout(engine_.scene(), Screen{.width = 4000, .height = 7111}); }

private:
    // The rectangles handed out live in this engine's scene, so the pointers a case returns are
    // good only while its Placement exists.
    Engine engine_;
    GameObject* panel_ = nullptr;
};

struct LayoutCase {
    std::string what;
    // Builds the case under the panel and returns the rectangles to check, in order.
    std::function<std::vector<RectTransform*>(Placement&)> build;
    std::vector<Rect> expected;  // canvas units, origin at the bottom left
};

TEST(UiLayout, RectanglesLandWhereTheirAnchorsOffsetsAndHelpersSay) {
    // The height of the canvas's centre; a centred box has its bottom edge at midY less half its
    // height.
    const float midY = kH / 2;
    const std::vector<LayoutCase> cases = {
        {"anchors meeting at the centre, offsets around them",
         [](Placement& p) { return std::vector<RectTransform*>{&p.box(p.panel(), 100, 60)}; },
         {{150, midY - 30, 100, 60}}},
        {"stretched with margins on each side",
         [](Placement& p) {
             RectTransform& r = p.add(p.panel());
             // The margins are left, bottom, right and top: the width loses 10 + 30 and the height
             // 20 + 40.
             r.stretch(10, 20, 30, 40);
             return std::vector<RectTransform*>{&r};
         },
         {{10, 20, kW - 40, kH - 60}}},
        {"anchored to the top right corner",
         [](Placement& p) {
             RectTransform& r = p.add(p.panel());
             r.anchorMin = r.anchorMax = {1, 1};
             // With both anchors on the top right corner, negative offsets reach inward, so the
             // box ends flush with the two edges.
             r.offsetMin = {-60, -30};
             r.offsetMax = {0, 0};
             return std::vector<RectTransform*>{&r};
         },
         {{kW - 60, kH - 30, 60, 30}}},
        {"anchors apart: a strip along the bottom, a quarter of the height",
         [](Placement& p) {
             RectTransform& r = p.add(p.panel());
             r.anchorMin = {0, 0};
             r.anchorMax = {1, 0.25f};
             // With zero offsets the anchors alone decide the size, as fractions of the parent.
             r.offsetMin = r.offsetMax = {0, 0};
             return std::vector<RectTransform*>{&r};
         },
         {{0, 0, kW, kH / 4}}},
        {"moved by the transform's local position",
         [](Placement& p) {
             RectTransform& r = p.box(p.panel(), 100, 60);
             // The local position is added to what anchors and offsets give: 150 + 20 = 170
             // across, and midY - 30 - 10 = midY - 40 up.
             r.transform().setLocalPosition({20, -10, 0});
             return std::vector<RectTransform*>{&r};
         },
         {{170, midY - 40, 100, 60}}},
        {"scaled about a bottom-left pivot: grows up and right",
         [](Placement& p) {
             RectTransform& r = p.box(p.panel(), 100, 60);
             // The pivot is the point that scaling leaves in place. Here the bottom left corner
             // stays at (150, midY - 30) while both sides double.
             r.pivot = {0, 0};
             r.transform().setLocalScale({2, 2, 2});
             return std::vector<RectTransform*>{&r};
         },
         {{150, midY - 30, 200, 120}}},
        {"scaled about the centre: grows on every side",
         [](Placement& p) {
             RectTransform& r = p.box(p.panel(), 100, 60);
             // The pivot is left at its default, the centre: the width of 100 becomes 50 and the
             // left edge moves from 150 to 175.
             r.transform().setLocalScale({0.5f, 0.5f, 0.5f});
             return std::vector<RectTransform*>{&r};
         },
         {{175, midY - 15, 50, 30}}},
        {"a scaled parent scales its children's offsets too",
         [](Placement& p) {
             RectTransform& parent = p.box(p.panel(), 200, 200);
             parent.transform().setLocalScale({0.5f, 0.5f, 0.5f});
             RectTransform& child = p.add(parent);
             child.anchorMin = child.anchorMax = {0, 0};
             // Half the parent's scale applies to the offsets as well: 10 units in from its corner
             // become 5, giving 155, and the 40 x 20 size becomes 20 x 10.
             child.offsetMin = {10, 10};
             child.offsetMax = {50, 30};
             return std::vector<RectTransform*>{&parent, &child};
         },
         {{150, midY - 50, 100, 100}, {155, midY - 45, 20, 10}}},
        {"aspect-ratio fitter: the width decides the height, about the pivot",
         [](Placement& p) {
             RectTransform& r = p.add(p.panel());
             r.anchorMin = {0, 0.5f};
             r.anchorMax = {1, 0.5f};
             r.offsetMin = {0, -50};
             r.offsetMax = {0, 50};
             // The ratio is width over height, so 400 / 2 = 200 replaces the 100 set by the
             // offsets, spread evenly about the centred pivot.
             r.gameObject().addComponent<AspectRatioFitter>().aspectRatio = 2;
             return std::vector<RectTransform*>{&r};
         },
         {{0, midY - 100, kW, 200}}},
        {"aspect-ratio fitter with the pivot at the bottom: grows upward",
         [](Placement& p) {
             RectTransform& r = p.box(p.panel(), 120, 10);
             r.pivot = {0.5f, 0};
             // 120 / 0.5 = 240 tall. The bottom edge stays at midY - 5 because the pivot lies on
             // it.
             r.gameObject().addComponent<AspectRatioFitter>().aspectRatio = 0.5f;
             return std::vector<RectTransform*>{&r};
         },
         {{140, midY - 5, 120, 240}}},
        {"a new size keeps the pivot point where it was",
         [](Placement& p) {
             RectTransform& r = p.box(p.panel(), 100, 100);
             r.pivot = {0, 1};
             // The top left corner, at (150, midY + 50), must not move, so a height of 20 puts the
             // new bottom at midY + 30.
             r.setSizeDelta({40, 20});
             return std::vector<RectTransform*>{&r};
         },
         {{150, midY + 30, 40, 20}}},
        {"a row shares its width equally after padding and spacing",
         [](Placement& p) {
             RectTransform& row = p.box(p.panel(), 340, 100);
             LayoutGroup& g = row.gameObject().addComponent<LayoutGroup>();
             g.padding = 10;
             g.spacing = 10;
             std::vector<RectTransform*> kids;
             // The 1 x 1 size is a placeholder that the row overrides: 340 less 20 of padding and
             // 20 of spacing leaves 300, or 100 for each child. The first starts at 30 + 10 = 40,
             // and the height is 100 - 20 = 80.
             for (int i = 0; i < 3; ++i) kids.push_back(&p.box(row, 1, 1));
             return kids;
         },
         {{40, midY - 40, 100, 80}, {150, midY - 40, 100, 80}, {260, midY - 40, 100, 80}}},
        {"a hidden child takes no share of a row",
         [](Placement& p) {
             RectTransform& row = p.box(p.panel(), 200, 50);
             row.gameObject().addComponent<LayoutGroup>();
             RectTransform& a = p.box(row, 1, 1);
             // The hidden box sits between the two visible ones, so counting it would show both as
             // a narrower share and as a gap; instead they split 200 into 100 each.
             p.box(row, 1, 1).gameObject().setActive(false);
             RectTransform& c = p.box(row, 1, 1);
             return std::vector<RectTransform*>{&a, &c};
         },
         {{100, midY - 25, 100, 50}, {200, midY - 25, 100, 50}}},
        {"a column stacks from the top, each as tall as its size or its fitter says",
         [](Placement& p) {
             RectTransform& column = p.box(p.panel(), 200, 400);
             LayoutGroup& g = column.gameObject().addComponent<LayoutGroup>();
             g.direction = LayoutGroup::Direction::Column;
             g.padding = 10;
             g.spacing = 5;
             // A column keeps a child's height but replaces its width, here with 200 - 20 = 180.
             // Tops run down from midY + 190: this box ends at midY + 140, and after a gap of 5
             // the 45-tall one ends at midY + 90.
             RectTransform& a = p.box(column, 1, 50);
             RectTransform& b = p.box(column, 1, 1);
             b.gameObject().addComponent<AspectRatioFitter>().aspectRatio = 4;  // 180 wide: 45 tall
             RectTransform& c = p.box(column, 1, 30);
             return std::vector<RectTransform*>{&a, &b, &c};
         },
         {{110, midY + 140, 180, 50}, {110, midY + 90, 180, 45}, {110, midY + 55, 180, 30}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        Placement p;
        const std::vector<RectTransform*> rects = c.build(p);
        // Runs after the whole case is built, so that fitters, groups and hidden children all
        // count in the same pass.
        p.layout();
        // A fatal check, since the loop below indexes expected by the number of rectangles; a
        // mismatch ends the test here, leaving later cases unrun.
        ASSERT_EQ(rects.size(), c.expected.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE("rectangle " + std::to_string(i));
            const Rect& got = rects[i]->rect();
            const Rect& want = c.expected[i];
            EXPECT_NEAR(got.x, want.x, 0.01f);
            EXPECT_NEAR(got.y, want.y, 0.01f);
            EXPECT_NEAR(got.width, want.width, 0.01f);
            EXPECT_NEAR(got.height, want.height, 0.01f);
        }
    }
}

}  // namespace

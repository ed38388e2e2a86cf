// The UI's hold on touches and its keyboard / pad focus, on a small fixture
// canvas (400 x 711 units on a 400 x 711 pixel screen): which touches the UI
// keeps from the game, where the arrows move the focus, what Activate and
// Back press, and when an activation falls through to the game as a tap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

using namespace simit;

namespace {

// What the game sees: the touches of each frame, as the round controller reads them.
class GameTouches : public Component {
public:
    std::vector<Touch> seen;

protected:
    void onFrame() override {
        for (const Touch& t : input().touches()) seen.push_back(t);
    }
};

class UiFocusTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> e;
    GameObject* canvas = nullptr;
    GameTouches* game = nullptr;
    std::vector<std::string> clicks;

    void SetUp() override { fresh(); }
    // A new engine with the canvas and the game's touch reader.
    void fresh() {
        e.reset();
        e = std::make_unique<Engine>(1);
        clicks.clear();
        e->screen() = {400, 711, 160};
        e->assemble([&](Scene& s) {
            canvas = &s.createObject("canvas");
            canvas->addComponent<Canvas>();
            canvas->addComponent<RectTransform>().stretch();
            game = &s.createObject("game").addComponent<GameTouches>();
        });
    }
    // A 60 x 60 button centred at (x, y) canvas units.
    Button& button(const std::string& name, float x, float y, GameObject* parent = nullptr) {
        GameObject& o = e->scene().createObject(name, &(parent ? *parent : *canvas).transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.offsetMin = {x - 30, y - 30};
        rt.offsetMax = {x + 30, y + 30};
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.onClick = [this, name] { clicks.push_back(name); };
        return b;
    }
    Image& cover() {
        GameObject& o = e->scene().createObject("cover", &canvas->transform());
        o.addComponent<RectTransform>().stretch();
        return o.addComponent<Image>();
    }
    void frame() { e->frame(1.0f / 60); }
    void press(NavCommand c) {
        e->input().navigate(c);
        frame();
    }
    std::string focused() {
        Button* b = e->uiFocus().focused.get();
        return b ? b->gameObject().name() : "none";
    }
    int gameBegan() const {
        int n = 0;
        for (const Touch& t : game->seen) n += t.phase == TouchPhase::Began;
        return n;
    }
};

TEST_F(UiFocusTest, ArrowsWalkAGridAndActivatePressesTheFocusedButton) {
    // a b
    // c d   (and e far right of d, lower)
    button("a", 100, 500);
    button("b", 300, 500);
    button("c", 100, 300);
    button("d", 300, 300).preferredFocus = true;
    button("e", 380, 150);
    frame();
    struct Step {
        NavCommand key;
        std::string focus;
    };
    const std::vector<Step> steps = {
        {NavCommand::Up, "d"},  // the first arrow shows the focus on the preferred button
        {NavCommand::Up, "b"},       {NavCommand::Left, "a"}, {NavCommand::Left, "a"},  // nothing further left
        {NavCommand::Down, "c"},     {NavCommand::Right, "d"}, {NavCommand::Down, "e"},
        {NavCommand::Up, "d"},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focused(), s.focus);
    }
    press(NavCommand::Activate);
    EXPECT_EQ(clicks, std::vector<std::string>{"d"});
    EXPECT_EQ(gameBegan(), 0) << "an activation on a button also reached the game";
}

TEST_F(UiFocusTest, WhatTheFocusCanReach) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string firstFocus;  // after one arrow press
    };
    const std::vector<Case> cases = {
        {"a full-screen image holds everything", [this] { button("a", 100, 100); cover(); }, "none"},
        {"a disabled cover image holds nothing",
         [this] { button("a", 100, 100); cover().enabled = false; }, "a"},
        {"a button off the screen is out of reach", [this] { button("a", 100, 900); }, "none"},
        {"a hidden button is out of reach",
         [this] { button("a", 100, 100).gameObject().setActive(false); }, "none"},
        {"a button that is not interactable is skipped",
         [this] { button("a", 100, 100).interactable = false; button("b", 300, 100); }, "b"},
        {"a button under another's panel is skipped",
         [this] {
             button("under", 100, 100);
             button("panel", 100, 100);
         },
         "panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.arrange();
        frame();
        press(NavCommand::Down);
        EXPECT_EQ(focused(), c.firstFocus);
        EXPECT_EQ(e->uiFocus().ring.get(), nullptr);
    }
}

TEST_F(UiFocusTest, ActivateWithNothingToFocusIsATapUnlessTheUiCoversTheCentre) {
    press(NavCommand::Activate);
    EXPECT_EQ(gameBegan(), 1) << "in play a key is a tap";
    frame();
    ASSERT_EQ(game->seen.back().phase, TouchPhase::Ended);
    EXPECT_EQ(game->seen.back().fingerId, kNavFinger);

    Image& shade = cover();
    shade.raycastTarget = true;
    frame();  // a touch meets the layout of the frame drawn last
    game->seen.clear();
    press(NavCommand::Activate);
    frame();
    EXPECT_EQ(gameBegan(), 0) << "the key went through the cover";
}

TEST_F(UiFocusTest, BackPressesTheTopmostReachableBackButton) {
    Button& below = button("below", 100, 100);
    below.isBack = true;
    frame();
    press(NavCommand::Back);
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});

    // A dialog over it with a back button of its own: that one answers.
    GameObject& dialog = e->scene().createObject("dialog", &canvas->transform());
    dialog.addComponent<RectTransform>().stretch();
    dialog.addComponent<Image>();
    button("close", 300, 600, &dialog).isBack = true;
    frame();
    press(NavCommand::Back);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "close"}));

    dialog.setActive(false);
    below.isBack = false;
    frame();
    press(NavCommand::Back);
    EXPECT_EQ(clicks.size(), 2u) << "Back with no back button pressed something";
}

TEST_F(UiFocusTest, ATouchOnTheUiIsKeptFromTheGameForItsWholeLife) {
    button("a", 100, 100);
    frame();
    e->input().press(0, {100, 100});  // on the button
    e->input().press(1, {300, 600});  // on nothing
    frame();
    e->input().move(0, {110, 100});
    frame();
    e->input().release(0);
    e->input().release(1);
    frame();
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});
    for (const Touch& t : game->seen) EXPECT_EQ(t.fingerId, 1) << "the game saw the button's touch";
    EXPECT_EQ(gameBegan(), 1);
    // The same finger, later on empty ground, is the game's again.
    e->input().press(0, {300, 600});
    frame();
    EXPECT_EQ(gameBegan(), 2);
}

TEST_F(UiFocusTest, TheFocusScrollsItsButtonIntoView) {
    GameObject& area = e->scene().createObject("area", &canvas->transform());
    auto& art = area.addComponent<RectTransform>();
    art.anchorMin = art.anchorMax = {0, 0};
    art.offsetMin = {0, 300};
    art.offsetMax = {400, 500};
    auto& scroll = area.addComponent<ScrollRect>();
    GameObject& content = e->scene().createObject("content", &area.transform());
    auto& crt = content.addComponent<RectTransform>();
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.offsetMin = {0, -600};
    crt.offsetMax = {0, 0};
    scroll.content = &crt;
    // Six buttons down the content, 100 units apart: the area shows two.
    for (int i = 0; i < 6; ++i) {
        Button& b = button("row" + std::to_string(i), 200, 0, &content);
        auto* rt = b.gameObject().getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->offsetMin = {-30, -50 - 100.0f * static_cast<float>(i) - 30};
        rt->offsetMax = {30, -50 - 100.0f * static_cast<float>(i) + 30};
    }
    frame();
    press(NavCommand::Down);
    ASSERT_EQ(focused(), "row0");
    for (int i = 1; i < 6; ++i) {
        press(NavCommand::Down);
        frame();
        ASSERT_EQ(focused(), "row" + std::to_string(i));
        const Rect r = e->uiFocus().focused->gameObject().getComponent<RectTransform>()->rect();
        const Rect v = art.rect();
        EXPECT_GE(r.y, v.y - 0.5f) << "row" << i << " is below the view";
        EXPECT_LE(r.y + r.height, v.y + v.height + 0.5f) << "row" << i << " is above the view";
    }
    EXPECT_GT(scroll.scrollY, 0);
}

}  // namespace

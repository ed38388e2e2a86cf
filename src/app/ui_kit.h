// The small kit every screen of the start scene is built from: a screen is a
// table of widgets (a name, where it sits for a tall and for a wide canvas,
// what it shows, what a tap does), built under a parent in one call. The
// built sheet hands the scene builder the parts the game's fields point at,
// by the names in the table, while the scene is assembled; nothing looks an
// object up by name afterwards. Main thread only; a missing sprite leaves
// that image a plain rectangle (the resource store logs it).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace simit::app::kit {

// A thumb's size, which every screen keeps to: a control (a row with onClick) is at least
// kSmallestControl units on its short side wherever it is placed, tall or wide, and a text at
// least kSmallestText units. The canvas never draws a unit smaller than 0.8 points where a
// layout fits (UiSystem::fit), so on a phone that is 44.8 and 11.2 points (CSS pixels).
inline constexpr float kSmallestControl = 56;
inline constexpr float kSmallestText = 14;

// The café palette the screens' texts and marks share.
inline constexpr Color kCream = Color::rgb8(250, 240, 215);
inline constexpr Color kGold = Color::rgb8(240, 190, 80);

// Where a rectangle sits in its parent: anchors (fractions of the parent's rectangle) and
// offsets from them (canvas units).
struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};
    Vector2 pivot{0.5f, 0.5f};
};

// A box of `size` whose centre lies `centre` away from the parent's point `anchor`.
Place at(Vector2 anchor, Vector2 centre, Vector2 size);
// The parent's rectangle less the margins.
Place fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
// From anchor point `from` plus `offsetMin` to anchor point `to` plus `offsetMax`.
Place span(Vector2 from, Vector2 to, Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0});
// A column `width` units wide down the middle of the parent, its full height less the margins.
Place column(float width, float bottom = 0, float top = 0);
void apply(RectTransform& rect, const Place& place);

// A picture or a plain (optionally rounded) rectangle.
struct Picture {
    const char* sprite = nullptr;  // none: a plain rectangle
    Color color = Color::white();
    float cornerRadius = 0;
    bool keepAspect = true;  // a sprite keeps its proportions inside the rectangle
    bool catchesTaps = true;
};

struct Caption {
    std::string text;
    float size = 24;
    Color color = Color::white();
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    Color outline = Color::clear();
    float outlineWidth = 0;  // canvas units; 0: no outline
};

// One row of a screen's table.
struct Widget {
    std::string name;             // unique in its table; "parent/child" names the object "child"
    std::string parent;           // an earlier row's name; empty: the sheet's parent
    Place tall;                   // where it sits on a tall (portrait) canvas
    std::optional<Place> wide;    // where it sits on a wide one; none: as on a tall one
    std::optional<Picture> picture;
    std::optional<Caption> caption;
    std::function<void()> onClick;  // set: the widget is a button
    bool back = false;              // the button Escape or a pad's B presses while it can be reached
    bool firstFocus = false;        // the button the keys' focus starts on when its screen comes up
    bool hidden = false;
};

// The widgets a table made, by name.
class Sheet {
public:
    GameObject& object(const std::string& name) const;
    RectTransform& rect(const std::string& name) const;
    Image& image(const std::string& name) const;
    Text& text(const std::string& name) const;

private:
    friend Sheet build(Scene&, Transform&, const std::vector<Widget>&);
    std::map<std::string, GameObject*> objects_;
};

// Builds `table` under `parent`, rows in order (a row's parent must come before it). A table
// with wide places gets an Arrangement on `parent` that switches them with the canvas's shape.
Sheet build(Scene& scene, Transform& parent, const std::vector<Widget>& table);

// Whether a canvas of this size takes the wide places: clearly wider than tall.
bool isWide(Vector2 canvasSize);

// Puts each rectangle of a table at its tall or its wide place whenever the canvas's shape
// changes between the two (checked every frame, before the layout pass).
class Arrangement : public Component {
public:
    struct Entry {
        Ref<RectTransform> rect;
        Place tall;
        Place wide;
    };
    std::vector<Entry> entries;
    // Places every entry for this canvas size now (the scene builder and tests call it).
    void arrange(Vector2 canvasSize);
    bool wide() const { return wide_; }

protected:
    void onCreate() override;
    void onFrame() override;

private:
    bool wide_ = false;
    bool placed_ = false;
};

// The canvas size on the engine's screen now.
Vector2 canvasSizeNow();

}  // namespace simit::app::kit

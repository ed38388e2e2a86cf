// The UI model: a canvas over the whole screen, scaled so that a reference
// portrait rectangle (400 × 711.1 units) fits inside the screen's safe area;
// rectangles with anchors, images, text labels, buttons, aspect-ratio
// fitters, row/column layouts and a vertical scroll area. Plain components;
// the layout pass and the button hit test run in the frame loop, a backend
// draws (desktop) or ignores (headless) the result. Main thread only.
//
// Touches: the topmost raycast target under a touch that begins (an enabled
// image with raycastTarget, or a button) takes it; the button on that object
// or on its nearest ancestor is pressed, and the touch is the UI's until it
// ends: the game and the 3D scene never see it. A full-screen image (an ad
// card) therefore holds every touch while it is shown. A cover (the fade's
// black, Image::coversOnlyControls) holds only the touches that a control or
// a panel under it would have taken (a focus-only control over a 3D one
// counts); the rest reach the game.
//
// Focus: keyboards and pads move a focus between the buttons a touch could
// reach at their centre, on screen and not covered (so an open panel, a
// dialog or the fade cover decides what can be focused); a button in a
// scroll area out of its view counts while the area is open, and the focus
// scrolls it into view. A move goes to the nearest button in the direction
// pressed (within about 60 degrees of it), or nowhere. Activate clicks the
// focused button (or the preferred one when none is focused yet); Back clicks
// the topmost reachable button marked as a back control; an activation with
// nothing to focus falls through as a tap at the screen's centre, unless a UI
// target lies there. The focus ring shows from a key or pad press until the
// next touch or wheel turn; while it shows, a screen that comes up by itself
// gets it on the button Activate would press.
//
// Canvas units: origin at the bottom left of the screen, y up. One unit is
// min(safe width / 400, safe height / 711.1) pixels, so the safe area is at
// least 400 units wide and 711.1 tall and grows along whichever side the
// screen has to spare; except where that would draw a unit smaller than
// kSmallestPointsPerUnit points (a phone turned on its side, a short browser
// window): there the unit keeps that size, or as near it as a canvas of the
// smallest tall or wide shape still fits the safe area, and the screens take
// their wide places on the canvas that is left. So a control never shrinks
// below a thumb's size where a layout can hold it. A rectangle is placed by its anchors (fractions of the parent
// rectangle) and offsets (canvas units), then moved by its transform's local
// position and scaled about its pivot by its local scale. An object with a
// SafeArea takes the canvas's safe rectangle as its parent rectangle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/ui_nodes.h"

namespace simit {

class Scene;
class Input;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Whether `inner` lies wholly inside, give or take `slack`.
    bool contains(const Rect& inner, float slack = 0.01f) const {
        return inner.x >= x - slack && inner.y >= y - slack && inner.x + inner.width <= x + width + slack &&
               inner.y + inner.height <= y + height + slack;
    }
    bool overlaps(const Rect& o, float slack = 0.01f) const {
        return x + slack < o.x + o.width && o.x + slack < x + width && y + slack < o.y + o.height &&
               o.y + slack < y + height;
    }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    float right() const { return x + width; }
    float top() const { return y + height; }
};

// How the canvas lies on a screen: its size in units, the pixels per unit, and the
// safe rectangle (the screen less its insets) in canvas units.
struct CanvasFit {
    Vector2 size{400, 711.1f};
    float pixelsPerUnit = 1;
    Rect safe{0, 0, 400, 711.1f};
};

class Canvas : public Component {
public:
    ComponentKind kind() const override { return ComponentKind::Canvas; }
    int sortOrder = 0;  // canvases draw in increasing order
    Vector2 size() const { return fit_.size; }

private:
    friend struct UiSystem;
    CanvasFit fit_;
};

// Marks a rectangle whose anchors refer to the canvas's safe area rather than to its
// parent's rectangle (a screen's panel, so that no control sits under a notch).
class SafeArea : public CloneableComponent<SafeArea> {
public:
    ComponentKind kind() const override { return ComponentKind::SafeArea; }
};

class RectTransform : public CloneableComponent<RectTransform> {
public:
    ComponentKind kind() const override { return ComponentKind::RectTransform; }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{-50, -50};
    Vector2 offsetMax{50, 50};
    Vector2 pivot{0.5f, 0.5f};

    // Size when the anchors meet (width/height of offsetMax - offsetMin).
    Vector2 sizeDelta() const { return offsetMax - offsetMin; }
    void setSizeDelta(Vector2 size);  // keeps the pivot point where it is
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);  // fill the parent with margins

    // Rectangle in canvas units after the last layout pass.
    const Rect& rect() const { return rect_; }
    float scale() const { return scale_; }
    // Set by the layout pass.
    void setComputed(const Rect& r, float scale) {
        rect_ = r;
        scale_ = scale;
    }
    void shiftComputed(float dy) { rect_.y += dy; }

private:
    friend struct UiSystem;
    Rect rect_;
    float scale_ = 1;
};

class Image : public CloneableComponent<Image> {
public:
    ComponentKind kind() const override { return ComponentKind::Image; }
    std::shared_ptr<Sprite> sprite;  // none: a plain coloured rectangle
    Color color = Color::white();
    bool preserveAspect = false;
    bool raycastTarget = true;
    bool enabled = true;
    float cornerRadius = 0;  // canvas units, for plain rectangles
    // A cover (the fade's black): it keeps the controls and panels under it
    // from touches and from the focus, but a touch that nothing under it would
    // take goes on to the game as if the cover were not there.
    bool coversOnlyControls = false;
};

enum class TextAlign { Left, Center, Right };

class Text : public CloneableComponent<Text> {
public:
    ComponentKind kind() const override { return ComponentKind::Text; }
    std::string text;
    float fontSize = 24;  // canvas units
    Color color = Color::white();
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool wrap = true;
    bool enabled = true;
    // An outline drawn around every letter, so the text reads on light and dark ground alike.
    Color outline = Color::clear();
    float outlineWidth = 0;  // canvas units; 0: none
    // A text whose widest line would run past the rectangle is drawn smaller, to fit its width.
    bool shrinkToFit = false;
};

class Button : public Component {
public:
    ComponentKind kind() const override { return ComponentKind::Button; }
    std::function<void()> onClick;
    bool interactable = true;
    bool reachByTouch = true;     // false: only the focus reaches it (it stands over a 3D control)
    bool isBack = false;          // Back (Escape, a pad's B) clicks it while it can be reached
    bool preferredFocus = false;  // focused first when its screen comes up

private:
    friend struct UiSystem;
    bool pressed_ = false;
};

// Holds the rectangle's width-to-height ratio, the width deciding the height.
class AspectRatioFitter : public CloneableComponent<AspectRatioFitter> {
public:
    ComponentKind kind() const override { return ComponentKind::AspectRatioFitter; }
    float aspectRatio = 1;
};

// Lays the children out side by side (row) or one under the other (column),
// each filling the cross axis; in a row each child takes an equal share.
class LayoutGroup : public CloneableComponent<LayoutGroup> {
public:
    ComponentKind kind() const override { return ComponentKind::LayoutGroup; }
    enum class Direction { Row, Column };
    Direction direction = Direction::Row;
    float spacing = 0;
    float padding = 0;
};

// A vertical scroll area: dragging, the wheel over it and the focus moving to
// a button out of its view move `content` up and down within the area's own
// rectangle. What lies outside the rectangle is neither drawn nor touched.
class ScrollRect : public Component {
public:
    ComponentKind kind() const override { return ComponentKind::ScrollRect; }
    static constexpr float kWheelStep = 48;  // canvas units a wheel's click moves the content
    Ref<RectTransform> content;
    float scrollY = 0;  // canvas units the content is moved up

private:
    friend struct UiSystem;
    int dragFinger_ = -1;
    float dragStartY_ = 0;
    float scrollStart_ = 0;
};

// The frame that follows the focused button, drawn only while the focus is
// shown. Put it on a UI object of the topmost canvas; its children draw it.
class FocusRing : public Component {
public:
    float margin = 5;  // canvas units around the focused rectangle

protected:
    void onCreate() override;
};

// The focus state, one per engine.
struct UiFocus {
    Ref<Button> focused;
    bool visible = false;
    Ref<FocusRing> ring;
};

// The finger id of an activation that falls through as a tap.
inline constexpr int kNavFinger = 1000;

// A visible UI object as the renderer draws it: its rectangle, its image and
// its text (one may be absent; either may be disabled), and the part of the
// canvas it may draw in (what a scroll area holds shows only within the area;
// {0, 0, 1e9, 1e9} where nothing clips it).
struct UiDrawItem {
    const RectTransform* rect = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
    Rect clip;
};

// Layout and hit testing, run by the frame loop.
struct UiSystem {
    // The portrait rectangle every screen is laid out to fit.
    static constexpr float kReferenceWidth = 400;
    static constexpr float kReferenceHeight = 711.1f;
    // The smallest canvases the two layouts are made to hold, in units: the tall
    // one a little shorter than the reference, the wide one (kit::isWide) half as
    // tall as it is wide.
    static constexpr float kShortestTallHeight = 640;
    static constexpr float kSmallestWideWidth = 800;
    static constexpr float kSmallestWideHeight = 400;
    // A unit is drawn at least this many points wherever one of those canvases
    // still fits at that size: a control 55 units across is then a thumb's 44
    // points, a 14-unit text 11 points.
    static constexpr float kSmallestPointsPerUnit = 0.8f;

    // The canvas on this screen. An empty screen gets the reference canvas at one
    // pixel per unit.
    static CanvasFit fit(const Screen& screen);
    // Computes every rectangle for this screen. The frame loop leaves out what
    // lies under a hidden object (the hidden object's own rectangle is still
    // computed), since nothing there is drawn or touched; a caller that measures
    // hidden content asks for everything.
    static void layout(Scene& scene, const Screen& screen, bool includeHidden = true);
    // Presses and clicks: a button is clicked when a touch that began on it
    // ends on it.
    // Touches that begin on a UI target are claimed from the game (Input::claim).
    static void handleInput(Scene& scene, Input& input, const Screen& screen);
    // This frame's navigation commands against the focus; keeps the focus on a
    // reachable button and the ring's visibility up to date.
    static void handleNavigation(Scene& scene, Input& input, const Screen& screen, UiFocus& focus);
    // Puts the ring around the focused button (after the layout pass).
    static void placeFocusRing(UiFocus& focus);
    // Whether a UI target (image or button) lies at this canvas point.
    static bool targetAt(Scene& scene, Vector2 canvasPoint);
    // The buttons the focus can reach now, in drawing order.
    static std::vector<Button*> focusable(Scene& scene, const Screen& screen);
    // Visits every visible UI object of every canvas in drawing order.
    static void forEachVisible(Scene& scene, const std::function<void(GameObject&, const RectTransform&, float alpha)>& f);
    // Every visible UI object with an image or a text, in drawing order, with its
    // clip, into `out` (cleared first; a list kept between frames allocates nothing).
    static void drawList(Scene& scene, std::vector<UiDrawItem>& out);
    static Vector2 screenToCanvas(Vector2 pixel, const Screen& screen);
    // The centre of a UI rectangle in screen pixels (scripts tap there).
    static Vector2 canvasToScreen(Vector2 canvasPoint, const Screen& screen);
    // A length measured on a canvas 400 units across the screen's width (how the ads
    // service states the banner's height), in this canvas's units.
    static float fromWidthUnits(float length, const Screen& screen);
};

}  // namespace simit

/*
 * Builds a focus button that follows a 3D object, and the four-bar ring for the focused control.
 * The button carries an OverWorldObject, whose frame step projects the target through the main
 * camera and writes the result into the button's rectangle. The ring registers its FocusRing with
 * the engine's UI focus.
 */
#include "app/focus_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace simit::app {

void OverWorldObject::onFrame() {
    Engine& e = engine();
    GameObject* t = target.get();
    auto* rt = gameObject().getComponent<RectTransform>();
    auto* button = gameObject().getComponent<Button>();
    Camera* cam = e.mainCamera();
    const bool shown = t && t->activeInHierarchy() && cam;
    // Set before the early return, so a lost target or camera turns the button off even when there
    // is no rectangle to place.
    if (button) button->interactable = shown;
    if (!shown || !rt) return;
    const Vector2 screen = e.screen().size();
    const Vector3 centre = t->transform().position();
    const Vector3 c = cam->worldToScreenPoint(centre, screen);
    // Stepping along the camera's right keeps the projected radius horizontal on screen, however
    // the camera is turned.
    const Vector3 edge = cam->worldToScreenPoint(centre + cam->transform().right() * worldRadius, screen);
    // A centre level with or behind the camera has no usable screen position, so the rectangle
    // keeps its last place.
    if (c.z <= 0) {
        if (button) button->interactable = false;
        return;
    }
    const Vector2 at = UiSystem::screenToCanvas({c.x, c.y}, e.screen());
    // At least 4 canvas units, so a distant target still gets a square 8 across.
    const float half = std::max(4.0f, UiSystem::screenToCanvas({std::fabs(edge.x - c.x), 0}, e.screen()).x);
    Vector2 origin{0, 0};
    if (auto* parent = t ? gameObject().transform().parent() : nullptr)
        if (auto* prt = parent->gameObject().getComponent<RectTransform>()) origin = {prt->rect().x, prt->rect().y};
    // Offsets now count from the parent's lower left corner, hence the subtraction: 300 on the
    // canvas under a parent starting at 100 becomes 200.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->offsetMin = at - origin - Vector2(half);
    rt->offsetMax = at - origin + Vector2(half);
}

GameObject& buildWorldObjectButton(Scene& scene, Transform& parent, GameObject& target, float worldRadius,
                                   std::function<void()> action) {
    GameObject& o = scene.createObject("focus_" + target.name(), &parent);
    o.addComponent<RectTransform>();
    Button& b = o.addComponent<Button>();
    b.onClick = std::move(action);
    b.reachByTouch = false;  // a touch reaches the 3D object itself
    b.preferredFocus = true;
    auto& follow = o.addComponent<OverWorldObject>();
    follow.target = &target;
    follow.worldRadius = worldRadius;
    return o;
}

GameObject& buildFocusRing(Scene& scene, Transform& topCanvas) {
    GameObject& ring = scene.createObject("focusRing", &topCanvas);
    ring.addComponent<RectTransform>().stretch();
    const Color colour = Color::rgb8(255, 214, 90);
    constexpr float w = 4;  // canvas units
    struct Bar {
        const char* name;
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    // The horizontal bars leave the corners to the side bars: on a ring 100 wide they run from 4
    // to 96.
    const Bar bars[] = {
        {"left", {0, 0}, {0, 1}, {0, 0}, {w, 0}},
        {"right", {1, 0}, {1, 1}, {-w, 0}, {0, 0}},
        {"bottom", {0, 0}, {1, 0}, {w, 0}, {-w, w}},
        {"top", {0, 1}, {1, 1}, {w, -w}, {-w, 0}},
    };
    for (const Bar& bar : bars) {
        auto& rt = scene.createObject(bar.name, &ring.transform()).addComponent<RectTransform>();
        rt.anchorMin = bar.anchorMin;
        rt.anchorMax = bar.anchorMax;
        rt.offsetMin = bar.offsetMin;
        rt.offsetMax = bar.offsetMax;
        Image& img = rt.gameObject().addComponent<Image>();
        img.color = colour;
        img.raycastTarget = false;
    }
    engine().uiFocus().ring = &ring.addComponent<FocusRing>();
    ring.setActive(false);
    return ring;
}

}  // namespace simit::app

#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace simit {

void RectTransform::setSizeDelta(Vector2 size) {
    // The pivot point stays where it is: offsets 0 to 100 with pivot 0.5 and a new size of 40
    // become 30 to 70.
    const Vector2 pivotPoint = offsetMin + (offsetMax - offsetMin) * pivot;
    offsetMin = pivotPoint - size * pivot;
    offsetMax = pivotPoint + size * (Vector2(1) - pivot);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {left, bottom};
    // Right and top are given as inward distances, so they are negated for offsets from the far
    // anchors.
    offsetMax = {-right, -top};
}

namespace {

// The pixels a unit may take for a canvas of at least `canvas` units inside `safe` pixels.
float fitting(Vector2 safe, float canvasWidth, float canvasHeight) {
    return std::min(safe.x / canvasWidth, safe.y / canvasHeight);
}

}  // namespace

CanvasFit UiSystem::fit(const Screen& s) {
    CanvasFit f;
    const Vector2 screen = s.size();
    if (screen.x <= 0 || screen.y <= 0) return f;
    const Insets& inset = s.safeArea;
    // Insets larger than the screen leave a safe area of one pixel rather than none.
    const float safeW = std::max(1.0f, screen.x - std::max(0.0f, inset.left) - std::max(0.0f, inset.right));
    const float safeH = std::max(1.0f, screen.y - std::max(0.0f, inset.bottom) - std::max(0.0f, inset.top));
    const Vector2 safe{safeW, safeH};
    float k = fitting(safe, kReferenceWidth, kReferenceHeight);
    const float smallest = kSmallestPointsPerUnit * (s.pixelsPerPoint > 0 ? s.pixelsPerPoint : 1.0f);
    if (k < smallest) {
        // Too small for a thumb: as large as a shorter tall canvas or a wide one allows, up to the smallest size.
        const float holds = std::max(fitting(safe, kReferenceWidth, kShortestTallHeight),
                                     fitting(safe, kSmallestWideWidth, kSmallestWideHeight));
        k = std::max(k, std::min(smallest, holds));
    }
    f.pixelsPerUnit = k;
    f.size = screen / k;
    const float left = std::clamp(inset.left, 0.0f, screen.x - safeW);
    const float bottom = std::clamp(inset.bottom, 0.0f, screen.y - safeH);
    f.safe = {left / k, bottom / k, safeW / k, safeH / k};
    return f;
}

Vector2 UiSystem::screenToCanvas(Vector2 pixel, const Screen& screen) { return pixel / fit(screen).pixelsPerUnit; }

Vector2 UiSystem::canvasToScreen(Vector2 p, const Screen& screen) { return p * fit(screen).pixelsPerUnit; }

float UiSystem::fromWidthUnits(float length, const Screen& screen) {
    if (screen.width <= 0) return length;
    return length * static_cast<float>(screen.width) / kReferenceWidth / fit(screen).pixelsPerUnit;
}

namespace {

// One layout pass: the records it reads, and what it was asked for.
struct LayoutPass {
    const UiNodes& nodes;
    bool skipHidden;  // the frame loop's pass: what lies under a hidden object is left out
    Rect safe;        // the safe area of the canvas being laid out
};

void layoutChildren(const LayoutPass& pass, GameObject& o, const UiNode* node, const Rect& r, float scale);

// Own rectangle from anchors and offsets, then the children.
void layoutNode(const LayoutPass& pass, GameObject& o, const Rect& parentRect, float parentScale) {
    Rect r = parentRect;
    float scale = parentScale;
    const UiNode* node = pass.nodes.find(o);
    if (RectTransform* rt = node ? node->rect : nullptr) {
        const Rect& parent = node->safeArea ? pass.safe : parentRect;
        float x0 = parent.x + parent.width * rt->anchorMin.x + rt->offsetMin.x * parentScale;
        float x1 = parent.x + parent.width * rt->anchorMax.x + rt->offsetMax.x * parentScale;
        float y0 = parent.y + parent.height * rt->anchorMin.y + rt->offsetMin.y * parentScale;
        float y1 = parent.y + parent.height * rt->anchorMax.y + rt->offsetMax.y * parentScale;
        if (const AspectRatioFitter* fit = node->fitter; fit && fit->aspectRatio > 0) {
            // The width decides the height, around the pivot.
            const float h = (x1 - x0) / fit->aspectRatio;
            const float py = y0 + (y1 - y0) * rt->pivot.y;
            y0 = py - h * rt->pivot.y;
            y1 = y0 + h;
        }
        r = {x0, y0, x1 - x0, y1 - y0};
        const Vector3 lp = o.transform().localPosition();
        r.x += lp.x * parentScale;
        r.y += lp.y * parentScale;
        const float s = o.transform().localScale().x;
        if (s != 1) {
            const float px = r.x + r.width * rt->pivot.x;
            const float py = r.y + r.height * rt->pivot.y;
            r = {px - (px - r.x) * s, py - (py - r.y) * s, r.width * s, r.height * s};
        }
        scale = parentScale * s;
        rt->setComputed(r, scale);
    }
    layoutChildren(pass, o, node, r, scale);
}

// A slot given by a layout group overrides the child's own anchors.
void placeNode(const LayoutPass& pass, GameObject& o, Rect slot, float scale) {
    const UiNode* node = pass.nodes.find(o);
    if (RectTransform* rt = node ? node->rect : nullptr) {
        const float s = o.transform().localScale().x;
        if (s != 1) {
            const Vector2 c = slot.center();
            slot = {c.x - slot.width * s / 2, c.y - slot.height * s / 2, slot.width * s, slot.height * s};
        }
        rt->setComputed(slot, scale * s);
        layoutChildren(pass, o, node, slot, scale * s);
        return;
    }
    layoutChildren(pass, o, node, slot, scale);
}

// A row: each active child an equal share of the width.
void layoutRow(const LayoutPass& pass, const LayoutGroup& lg, GameObject& o, const Rect& r, float scale,
               std::size_t n) {
    const float pad = lg.padding * scale;
    const float gap = lg.spacing * scale;
    const float w = (r.width - 2 * pad - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    std::size_t i = 0;
    for (Transform* k : o.transform().children()) {
        GameObject& c = k->gameObject();
        if (!c.activeSelf()) continue;
        placeNode(pass, c, {r.x + pad + static_cast<float>(i) * (w + gap), r.y + pad, w, r.height - 2 * pad}, scale);
        ++i;
    }
}

// A column: top down, each child as tall as its own size (or its fitter) says.
void layoutColumn(const LayoutPass& pass, const LayoutGroup& lg, GameObject& o, const Rect& r, float scale) {
    const float pad = lg.padding * scale;
    const float gap = lg.spacing * scale;
    float top = r.y + r.height - pad;
    const float w = r.width - 2 * pad;
    for (Transform* k : o.transform().children()) {
        GameObject& c = k->gameObject();
        if (!c.activeSelf()) continue;
        const UiNode* node = pass.nodes.find(c);
        float h = 0;
        if (const AspectRatioFitter* fit = node ? node->fitter : nullptr; fit && fit->aspectRatio > 0)
            h = w / fit->aspectRatio;
        else if (const RectTransform* crt = node ? node->rect : nullptr) h = crt->sizeDelta().y * scale;
        placeNode(pass, c, {r.x + pad, top - h, w, h}, scale);
        top -= h + gap;
    }
}

// `node`: o's record, or nullptr when it has none.
void layoutChildren(const LayoutPass& pass, GameObject& o, const UiNode* node, const Rect& r, float scale) {
    if (pass.skipHidden && !o.activeSelf()) return;
    const auto& kids = o.transform().children();
    const LayoutGroup* lg = node ? node->group : nullptr;
    if (!lg) {
        for (Transform* k : kids) layoutNode(pass, k->gameObject(), r, scale);
        return;
    }
    std::size_t n = 0;
    for (Transform* k : kids) n += k->gameObject().activeSelf();
    if (n == 0) return;
    if (lg->direction == LayoutGroup::Direction::Row) layoutRow(pass, *lg, o, r, scale, n);
    else layoutColumn(pass, *lg, o, r, scale);
}

// The object's UI record (nullptr: it has no UI component).
const UiNode* nodeOf(const GameObject& o) { return o.scene().ui().find(o); }

template <typename T>
T* uiPart(const GameObject& o, T* UiNode::*part) {
    const UiNode* n = nodeOf(o);
    return n ? n->*part : nullptr;
}

void visit(const UiNodes& nodes, GameObject& o, float alpha,
           const std::function<void(GameObject&, const RectTransform&, float)>& f) {
    if (!o.activeSelf() || o.isPendingDestroy()) return;
    const UiNode* node = nodes.find(o);
    if (RectTransform* rt = node ? node->rect : nullptr) f(o, *rt, alpha);
    for (Transform* k : o.transform().children()) visit(nodes, k->gameObject(), alpha, f);
}

bool isTarget(GameObject& o, const Button* alsoThis) {
    if (auto* img = uiPart(o, &UiNode::image); img && img->enabled && img->raycastTarget) return true;
    if (auto* b = uiPart(o, &UiNode::button); b && (b->reachByTouch || b == alsoThis)) return true;
    return false;
}

bool isCover(GameObject& o) {
    auto* img = uiPart(o, &UiNode::image);
    return img && img->enabled && img->raycastTarget && img->coversOnlyControls;
}

// The button on the object or its nearest ancestor that has one.
Button* owningButton(GameObject& o) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (auto* b = uiPart(t->gameObject(), &UiNode::button)) return b;
    return nullptr;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Every visible UI object in drawing order with the part of its rectangle a
// touch can reach: what a scroll area holds is cut to the area, as it is drawn.
void visitReachable(GameObject& o, const Rect& clip, const std::function<void(GameObject&, const Rect&)>& f) {
    if (!o.activeSelf() || o.isPendingDestroy()) return;
    Rect inner = clip;
    const UiNode* node = nodeOf(o);
    if (const RectTransform* rt = node ? node->rect : nullptr) {
        f(o, intersect(rt->rect(), clip));
        if (node->scroll) inner = intersect(rt->rect(), clip);
    }
    for (Transform* k : o.transform().children()) visitReachable(k->gameObject(), inner, f);
}

void forEachReachable(Scene& scene, const std::function<void(GameObject&, const Rect&)>& f) {
    const std::vector<Canvas*> list = scene.ui().activeCanvases();  // its own: a visitor may lay out
    const Rect all{-1e9f, -1e9f, 2e9f, 2e9f};
    for (Canvas* c : list)
        for (Transform* k : c->gameObject().transform().children()) visitReachable(k->gameObject(), all, f);
}

struct Target {
    GameObject* object = nullptr;
    Button* button = nullptr;  // the button the target belongs to, if any
};

// The topmost target at a canvas point (the last in drawing order); `alsoThis`
// counts as a target even when touches do not reach it. A cover over the
// point takes it only where a target or a focus-only control lies under it;
// elsewhere the point is nobody's.
Target topTarget(Scene& scene, Vector2 p, const Button* alsoThis) {
    GameObject* top = nullptr;
    GameObject* cover = nullptr;
    bool controlUnderCover = false;
    bool control = false;  // a target or a focus-only control so far
    forEachReachable(scene, [&](GameObject& o, const Rect& r) {
        if (!r.contains(p)) return;
        if (isCover(o)) {
            cover = &o;
            controlUnderCover = control;
        } else if (isTarget(o, alsoThis)) {
            top = &o;
            cover = nullptr;
            control = true;
        } else if (auto* b = uiPart(o, &UiNode::button); b && b->interactable) {
            control = true;
        }
    });
    if (cover) return controlUnderCover ? Target{cover, nullptr} : Target{};
    if (!top) return {};
    Button* b = owningButton(*top);
    if (b && !b->interactable) b = nullptr;
    return {top, b};
}

struct Placed {
    GameObject* object;
    Rect rect;  // the part a touch can reach
};

// Every visible UI object once, in drawing order (for many hit tests at a time).
std::vector<Placed> visibleObjects(Scene& scene) {
    std::vector<Placed> out;
    forEachReachable(scene, [&](GameObject& o, const Rect& r) { out.push_back({&o, r}); });
    return out;
}

// The scroll area a UI object lies in, if any.
GameObject* scrollAreaOf(GameObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (uiPart(t->gameObject(), &UiNode::scroll) && uiPart(t->gameObject(), &UiNode::rect)) return &t->gameObject();
    return nullptr;
}

// Whether the topmost target at `p` is nobody, `b`'s own, or (with `area`) part of the
// area's content or what holds it; false when something else lies over it.
bool uncoveredAt(const std::vector<Placed>& all, Vector2 p, const Button& b, GameObject* area) {
    for (std::size_t i = all.size(); i-- > 0;) {
        if (!all[i].rect.contains(p) || !isTarget(*all[i].object, &b)) continue;
        if (owningButton(*all[i].object) == &b) return true;
        if (!area) return false;
        Transform& t = all[i].object->transform();
        return &t == &area->transform() || t.isChildOf(&area->transform()) || area->transform().isChildOf(&t);
    }
    return area != nullptr;
}

// A button can be focused where a touch could reach it at its centre. One that lies in a
// scroll area out of the area's view counts while the area itself lies open: the focus
// scrolls it into view when it arrives.
bool reachable(const std::vector<Placed>& all, std::size_t index, Button& b, Vector2 canvas) {
    const Rect& r = all[index].rect;
    const Vector2 c = r.center();
    const bool inCanvas = c.x >= 0 && c.y >= 0 && c.x <= canvas.x && c.y <= canvas.y;
    if (r.width > 0 && r.height > 0 && inCanvas && uncoveredAt(all, c, b, nullptr)) return true;
    GameObject* area = scrollAreaOf(b.gameObject());
    if (!area) return false;
    const Rect view = intersect(uiPart(*area, &UiNode::rect)->rect(), {0, 0, canvas.x, canvas.y});
    if (view.width <= 0 || view.height <= 0) return false;
    const Rect whole = uiPart(b.gameObject(), &UiNode::rect)->rect();
    if (whole.center().x < view.x || whole.center().x > view.right()) return false;
    return uncoveredAt(all, view.center(), b, area);
}

std::vector<Button*> focusableIn(const std::vector<Placed>& all, Vector2 canvas) {
    std::vector<Button*> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* b = uiPart(*all[i].object, &UiNode::button);
        if (b && b->interactable && b->onClick && reachable(all, i, *b, canvas)) out.push_back(b);
    }
    return out;
}

Vector2 centreOf(const Button& b) {
    auto* rt = uiPart(b.gameObject(), &UiNode::rect);
    return rt ? rt->rect().center() : Vector2(0, 0);
}

Button* preferredOf(const std::vector<Button*>& list) {
    // The last preferred button in drawing order wins; without one it is the first in the list, or
    // null when the list is empty.
    Button* pick = nullptr;
    for (Button* b : list)
        if (b->preferredFocus) pick = b;
    return pick ? pick : (list.empty() ? nullptr : list.front());
}

// The nearest button in the direction pressed: those within 45 degrees of it
// first, then those within about 63 (twice as far across as along), favouring
// the ones straight ahead. A button off to the side is no neighbour: with
// nothing that way the focus stays where it is.
Button* neighbour(const std::vector<Button*>& list, const Button& from, Vector2 dir) {
    const Vector2 c = centreOf(from);
    Button* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0;
    for (Button* b : list) {
        if (b == &from) continue;
        const Vector2 v = centreOf(*b) - c;
        const float along = v.x * dir.x + v.y * dir.y;
        if (along <= 1) continue;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        if (across > 2 * along) continue;
        const bool inCone = across <= along;
        const float score = along + 2 * across;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = b;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    return best;
}

// A focused button inside a scroll area is scrolled into the area's view
// (the layout pass keeps the scroll within the content).
void scrollIntoView(const Button& b) {
    auto* rt = uiPart(b.gameObject(), &UiNode::rect);
    if (!rt) return;
    for (Transform* t = b.gameObject().transform().parent(); t; t = t->parent()) {
        auto* scroll = uiPart(t->gameObject(), &UiNode::scroll);
        auto* area = scroll ? uiPart(t->gameObject(), &UiNode::rect) : nullptr;
        if (!area) continue;
        const Rect v = area->rect(), r = rt->rect();
        const float k = std::max(area->scale(), 1e-6f);
        if (r.y < v.y) scroll->scrollY += (v.y - r.y) / k;
        else if (r.y + r.height > v.y + v.height) scroll->scrollY -= (r.y + r.height - v.y - v.height) / k;
        return;
    }
}

// A wheel's turn over a point moves the scroll area under it, unless something
// else (a cover, an ad) lies over the area there.
void scrollAt(Scene& scene, Vector2 p, float notches) {
    ScrollRect* area = nullptr;
    GameObject* top = nullptr;
    forEachReachable(scene, [&](GameObject& o, const Rect& r) {
        if (!r.contains(p)) return;
        if (auto* s = uiPart(o, &UiNode::scroll)) area = s;
        if (isTarget(o, nullptr)) top = &o;
    });
    if (!area) return;
    Transform& at = area->gameObject().transform();
    if (top && &top->transform() != &at && !top->transform().isChildOf(&at) && !at.isChildOf(&top->transform())) return;
    area->scrollY += notches * ScrollRect::kWheelStep;
}

void click(Button* b) {
    Ref<Button> keep(b);
    if (keep && keep->onClick) {
        auto action = keep->onClick;  // the click may destroy the button
        action();
    }
}

}  // namespace

namespace {

// Every active canvas over the whole screen, and what it holds.
void layoutCanvases(const LayoutPass& pass, const std::vector<Canvas*>& canvases, const CanvasFit& shape) {
    const Rect full{0, 0, shape.size.x, shape.size.y};
    for (Canvas* c : canvases) {
        GameObject& root = c->gameObject();
        if (const UiNode* node = pass.nodes.find(root); node && node->rect) node->rect->setComputed(full, 1);
        for (Transform* k : root.transform().children()) layoutNode(pass, k->gameObject(), full, 1);
    }
}

void shiftSubtree(const UiNodes& nodes, GameObject& g, float dy) {
    if (const UiNode* node = nodes.find(g); node && node->rect) node->rect->shiftComputed(dy);
    for (Transform* k : g.transform().children()) shiftSubtree(nodes, k->gameObject(), dy);
}

// Scroll areas move their content after the layout, the scroll kept within it.
void scrollContents(const UiNodes& nodes) {
    for (ScrollRect* s : nodes.scrollRects()) {
        if (!s->content || !s->gameObject().activeInHierarchy()) continue;
        const UiNode* node = nodes.find(s->gameObject());
        RectTransform* area = node ? node->rect : nullptr;
        RectTransform* content = s->content.get();
        if (!area) continue;
        const float overflow = std::max(0.0f, content->rect().height - area->rect().height);
        s->scrollY = std::clamp(s->scrollY, 0.0f, overflow / std::max(area->scale(), 1e-6f));
        if (s->scrollY != 0) shiftSubtree(nodes, content->gameObject(), s->scrollY * area->scale());
    }
}

}  // namespace

void UiSystem::layout(Scene& scene, const Screen& screen, bool includeHidden) {
    // The canvas list is kept between frames: the layout runs every frame and must not
    // allocate. It calls out to nothing, so it is never re-entered.
    UiNodes& nodes = scene.ui();
    const CanvasFit shape = fit(screen);
    const LayoutPass pass{nodes, !includeHidden, shape.safe};
    const std::vector<Canvas*>& canvases = nodes.activeCanvases();
    for (Canvas* c : canvases) c->fit_ = shape;
    layoutCanvases(pass, canvases, shape);
    scrollContents(nodes);
}

void UiSystem::forEachVisible(Scene& scene,
                              const std::function<void(GameObject&, const RectTransform&, float alpha)>& f) {
    const std::vector<Canvas*> list = scene.ui().activeCanvases();  // its own: a visitor may lay out or visit again
    for (Canvas* c : list)
        for (Transform* k : c->gameObject().transform().children()) visit(scene.ui(), k->gameObject(), 1, f);
}

namespace {

// The scroll areas around a place in the tree, the nearest first.
struct AreaChain {
    Rect rect;
    const AreaChain* outer;
};

// What lies inside these areas shows only within each of them.
Rect clipInside(const AreaChain* areas) {
    Rect clip{0, 0, 1e9f, 1e9f};
    for (const AreaChain* a = areas; a; a = a->outer) clip = intersect(clip, a->rect);
    return clip;
}

void visitDrawn(const UiNodes& nodes, GameObject& o, const AreaChain* areas, const Rect& clip,
                std::vector<UiDrawItem>& out) {
    if (!o.activeSelf() || o.isPendingDestroy()) return;
    const UiNode* node = nodes.find(o);
    const RectTransform* rt = node ? node->rect : nullptr;
    if (rt && (node->image || node->text)) out.push_back({rt, node->image, node->text, clip});
    if (rt && node->scroll) {
        const AreaChain inner{rt->rect(), areas};
        const Rect innerClip = clipInside(&inner);
        for (Transform* k : o.transform().children()) visitDrawn(nodes, k->gameObject(), &inner, innerClip, out);
        return;
    }
    for (Transform* k : o.transform().children()) visitDrawn(nodes, k->gameObject(), areas, clip, out);
}

}  // namespace

void UiSystem::drawList(Scene& scene, std::vector<UiDrawItem>& out) {
    out.clear();
    UiNodes& nodes = scene.ui();
    for (Canvas* c : nodes.activeCanvases())
        for (Transform* k : c->gameObject().transform().children())
            visitDrawn(nodes, k->gameObject(), nullptr, clipInside(nullptr), out);
}

void UiSystem::handleInput(Scene& scene, Input& input, const Screen& screen) {
    if (input.touchCount() == 0) return;
    for (const Touch& t : input.touches()) {
        const Vector2 p = screenToCanvas(t.position, screen);
        if (t.phase == TouchPhase::Began) {
            const Target top = topTarget(scene, p, nullptr);
            if (top.object) input.claim(t.fingerId);
            if (top.button) top.button->pressed_ = true;
            ScrollRect* scroll = nullptr;
            forEachVisible(scene, [&](GameObject& o, const RectTransform& rt, float) {
                if (!rt.rect().contains(p)) return;
                if (auto* s = uiPart(o, &UiNode::scroll)) scroll = s;
            });
            if (scroll) {
                scroll->dragFinger_ = t.fingerId;
                scroll->dragStartY_ = p.y;
                scroll->scrollStart_ = scroll->scrollY;
            }
        } else if (t.phase == TouchPhase::Moved) {
            for (ScrollRect* s : scene.ui().scrollRects())
                if (s->dragFinger_ == t.fingerId)
                    s->scrollY = s->scrollStart_ + (p.y - s->dragStartY_);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            std::vector<Ref<Button>> clicked;
            forEachVisible(scene, [&](GameObject& o, const RectTransform& rt, float) {
                auto* b = uiPart(o, &UiNode::button);
                if (!b || !b->pressed_) return;
                b->pressed_ = false;
                if (t.phase == TouchPhase::Ended && b->interactable && rt.rect().contains(p)) clicked.emplace_back(b);
            });
            for (ScrollRect* s : scene.ui().scrollRects())
                if (s->dragFinger_ == t.fingerId) s->dragFinger_ = -1;
            for (auto& b : clicked)
                if (b && b->onClick) b->onClick();
        }
    }
}

}  // namespace simit

namespace simit {

void FocusRing::onCreate() {
    // Registers the ring where navigation looks for it; a ring created later replaces it.
    if (Engine* e = Engine::current()) e->uiFocus().ring = this;
}

bool UiSystem::targetAt(Scene& scene, Vector2 p) { return topTarget(scene, p, nullptr).object != nullptr; }

std::vector<Button*> UiSystem::focusable(Scene& scene, const Screen& screen) {
    return focusableIn(visibleObjects(scene), fit(screen).size);
}

void UiSystem::handleNavigation(Scene& scene, Input& input, const Screen& screen, UiFocus& focus) {
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began) focus.visible = false;
    for (const Scroll& s : input.scrolls()) {
        focus.visible = false;  // the wheel is the pointer's, as a touch is
        scrollAt(scene, screenToCanvas(s.position, screen), s.notches);
    }
    for (NavCommand cmd : input.navCommands()) {
        focus.visible = true;
        const std::vector<Button*> list = focusable(scene, screen);
        Button* current = focus.focused.get();
        if (std::find(list.begin(), list.end(), current) == list.end()) current = nullptr;
        switch (cmd) {
        case NavCommand::Up:
        case NavCommand::Down:
        case NavCommand::Left:
        case NavCommand::Right: {
            if (!current) {
                focus.focused = preferredOf(list);
                break;
            }
            const Vector2 dir = cmd == NavCommand::Up     ? Vector2(0, 1)
                                : cmd == NavCommand::Down ? Vector2(0, -1)
                                : cmd == NavCommand::Left ? Vector2(-1, 0)
                                                          : Vector2(1, 0);
            if (Button* next = neighbour(list, *current, dir)) focus.focused = next;
            break;
        }
        case NavCommand::Activate: {
            if (!current) current = preferredOf(list);
            if (current) {
                focus.focused = current;
                click(current);
                break;
            }
            const Vector2 centre = screen.size() * 0.5f;
            if (!targetAt(scene, screenToCanvas(centre, screen))) input.tapNow(kNavFinger, centre);
            break;
        }
        case NavCommand::Back: {
            Button* back = nullptr;
            for (Button* b : list)
                if (b->isBack) back = b;
            if (back) click(back);
            break;
        }
        }
    }
    if (!input.navCommands().empty())
        if (Button* f = focus.focused.get()) scrollIntoView(*f);
    // While the keys lead, the focus never rests on a button that can no longer be
    // reached, and a screen that comes up by itself (an offer, an ad's close
    // control, the menu after a run) shows it at once on the control Enter presses.
    if (focus.visible) {
        const std::vector<Button*> list = focusable(scene, screen);
        if (std::find(list.begin(), list.end(), focus.focused.get()) == list.end()) focus.focused = preferredOf(list);
    }
    if (FocusRing* ring = focus.ring.get()) {
        const bool show = focus.visible && focus.focused;
        if (ring->gameObject().activeSelf() != show) ring->gameObject().setActive(show);
    }
}

void UiSystem::placeFocusRing(UiFocus& focus) {
    FocusRing* ring = focus.ring.get();
    Button* b = focus.focused.get();
    if (!ring || !b || !ring->gameObject().activeSelf()) return;
    auto* target = uiPart(b->gameObject(), &UiNode::rect);
    auto* own = uiPart(ring->gameObject(), &UiNode::rect);
    if (!target || !own) return;
    const Rect r = target->rect();
    const float m = ring->margin;
    const Rect around{r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m};
    own->setComputed(around, 1);
    // As the frame loop's pass laid out the ring's canvas.
    Rect safe = CanvasFit{}.safe;
    for (Transform* t = &ring->transform(); t; t = t->parent())
        if (Canvas* c = uiPart(t->gameObject(), &UiNode::canvas)) {
            safe = c->fit_.safe;
            break;
        }
    const UiNodes& nodes = ring->gameObject().scene().ui();
    layoutChildren(LayoutPass{nodes, true, safe}, ring->gameObject(), nodes.find(ring->gameObject()), around, 1);
}

}  // namespace simit

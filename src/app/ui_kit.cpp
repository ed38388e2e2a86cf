/*
 * Turns a table of widget rows into scene objects and keeps their rectangles suited to the
 * canvas's shape. The placing helpers compute anchors and offsets, and one function copies them
 * onto a rectangle. The builder walks the rows once, finding each parent among the objects already
 * made, so row order matters. Rows with a second place are also recorded in a component on the
 * sheet's parent, which compares the canvas's shape each frame and places them again when it
 * flips.
 */
#include "app/ui_kit.h"

#include <cstdlib>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace simit::app::kit {

// Both anchors are the same point, so the size stays fixed when the parent grows. Centre (0, -40)
// with size (200, 56) gives offsets (-100, -68) and (100, -12).
Place at(Vector2 anchor, Vector2 centre, Vector2 size) {
    return {anchor, anchor, centre - size * 0.5f, centre + size * 0.5f};
}

// The right and top margins are negated because those offsets are measured from the far anchor;
// positive margins therefore shrink the rectangle inward.
Place fill(float left, float bottom, float right, float top) {
    return {{0, 0}, {1, 1}, {left, bottom}, {-right, -top}};
}

Place span(Vector2 from, Vector2 to, Vector2 offsetMin, Vector2 offsetMax) { return {from, to, offsetMin, offsetMax}; }

Place column(float width, float bottom, float top) {
    return {{0.5f, 0}, {0.5f, 1}, {-width / 2, bottom}, {width / 2, -top}};
}

void apply(RectTransform& rect, const Place& place) {
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.offsetMin = place.offsetMin;
    rect.offsetMax = place.offsetMax;
    rect.pivot = place.pivot;
}

// The limit itself counts as wide: at height 800, width 1000 is wide and 999 is tall, as is a
// square.
bool isWide(Vector2 canvasSize) { return canvasSize.x >= canvasSize.y * 1.25f; }

Vector2 canvasSizeNow() {
    const Screen& screen = engine().screen();
    return UiSystem::fit(screen).size;
}

namespace {

// Ends the program both for an unknown name and for an object lacking the component, so callers
// get a usable reference without checking.
template <typename T>
T& part(const std::map<std::string, GameObject*>& objects, const std::string& name) {
    auto it = objects.find(name);
    T* found = it == objects.end() ? nullptr : it->second->getComponent<T>();
    if (!found) {
        // A table and its builder disagree: a programming error, caught by every test that builds the scene.
        log::error("UI table has no {} with the part asked for", name);
        std::abort();
    }
    return *found;
}

}  // namespace

GameObject& Sheet::object(const std::string& name) const { return part<RectTransform>(objects_, name).gameObject(); }
RectTransform& Sheet::rect(const std::string& name) const { return part<RectTransform>(objects_, name); }
Image& Sheet::image(const std::string& name) const { return part<Image>(objects_, name); }
Text& Sheet::text(const std::string& name) const { return part<Text>(objects_, name); }

Sheet build(Scene& scene, Transform& parent, const std::vector<Widget>& table) {
    Sheet sheet;
    Arrangement* arrangement = nullptr;
    for (const Widget& w : table) {
        Transform* under = &parent;
        if (!w.parent.empty()) under = &sheet.object(w.parent).transform();
        // A row's name may carry its parent's in front ("buttonRate/icon"): the object is called by the last part.
        const std::size_t slash = w.name.rfind('/');
        GameObject& o = scene.createObject(slash == std::string::npos ? w.name : w.name.substr(slash + 1), under);
        RectTransform& rect = o.addComponent<RectTransform>();
        apply(rect, w.tall);
        if (w.picture) {
            Image& img = o.addComponent<Image>();
            if (w.picture->sprite) img.sprite = resources().sprite(w.picture->sprite);
            img.color = w.picture->color;
            img.cornerRadius = w.picture->cornerRadius;
            img.preserveAspect = w.picture->keepAspect;
            img.raycastTarget = w.picture->catchesTaps;
        }
        if (w.caption) {
            Text& t = o.addComponent<Text>();
            t.text = w.caption->text;
            t.fontSize = w.caption->size;
            t.color = w.caption->color;
            t.bold = w.caption->bold;
            t.alignment = w.caption->align;
            t.wrap = w.caption->wrap;
            t.outline = w.caption->outline;
            t.outlineWidth = w.caption->outlineWidth;
        }
        if (w.onClick) {
            Button& b = o.addComponent<Button>();
            b.onClick = w.onClick;
            b.isBack = w.back;
            b.preferredFocus = w.firstFocus;
        }
        if (w.wide) {
            if (!arrangement) {
                arrangement = parent.gameObject().getComponent<Arrangement>();
                if (!arrangement) arrangement = &parent.gameObject().addComponent<Arrangement>();
            }
            arrangement->entries.push_back({&rect, w.tall, *w.wide});
        }
        if (w.hidden) o.setActive(false);
        // Keyed by the row's full name, not the object's shortened one, so "a/icon" and "b/icon"
        // stay distinct. A repeated name would replace the earlier entry, though both objects stay
        // in the scene.
        sheet.objects_[w.name] = &o;
    }
    return sheet;
}

void Arrangement::arrange(Vector2 canvasSize) {
    wide_ = isWide(canvasSize);
    placed_ = true;
    for (Entry& e : entries)
        if (RectTransform* r = e.rect.get()) apply(*r, wide_ ? e.wide : e.tall);
}

void Arrangement::onCreate() { arrange(canvasSizeNow()); }

void Arrangement::onFrame() {
    const Vector2 size = canvasSizeNow();
    // Only a change of shape places the entries again; a resize within one shape is left to the
    // anchors.
    if (!placed_ || isWide(size) != wide_) arrange(size);
}

}  // namespace simit::app::kit

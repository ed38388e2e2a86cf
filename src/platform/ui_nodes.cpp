#include "platform/ui_nodes.h"

#include <algorithm>
#include <type_traits>

#include "platform/game_object.h"
#include "platform/ui.h"

namespace simit {

namespace {

// Calls f with the record's place for a component of that kind.
template <typename F>
void withSlot(UiNode& n, ComponentKind k, F&& f) {
    switch (k) {
        case ComponentKind::RectTransform: f(n.rect); break;
        case ComponentKind::SafeArea: f(n.safeArea); break;
        case ComponentKind::AspectRatioFitter: f(n.fitter); break;
        case ComponentKind::LayoutGroup: f(n.group); break;
        case ComponentKind::Image: f(n.image); break;
        case ComponentKind::Text: f(n.text); break;
        case ComponentKind::Button: f(n.button); break;
        case ComponentKind::ScrollRect: f(n.scroll); break;
        case ComponentKind::Canvas: f(n.canvas); break;
        default: break;
    }
}

bool emptyNode(const UiNode& n) {
    return !n.rect && !n.safeArea && !n.fitter && !n.group && !n.image && !n.text && !n.button && !n.scroll &&
           !n.canvas;
}

}  // namespace

void UiNodes::add(Component& c) {
    const ComponentKind k = c.kind();
    if (!isUiKind(k)) return;
    UiNode& n = nodes_[&c.gameObject()];
    withSlot(n, k, [&c](auto*& slot) {
        if (!slot) slot = static_cast<std::remove_reference_t<decltype(slot)>>(&c);
    });
    if (k == ComponentKind::Canvas) canvases_.push_back(static_cast<Canvas*>(&c));
    else if (k == ComponentKind::ScrollRect) scrollRects_.push_back(static_cast<ScrollRect*>(&c));
}

void UiNodes::remove(const Component& c) {
    const ComponentKind k = c.kind();
    if (!isUiKind(k)) return;
    if (k == ComponentKind::Canvas) std::erase(canvases_, static_cast<const Canvas*>(&c));
    else if (k == ComponentKind::ScrollRect) std::erase(scrollRects_, static_cast<const ScrollRect*>(&c));
    auto it = nodes_.find(&c.gameObject());
    if (it == nodes_.end()) return;
    withSlot(it->second, k, [&c, k](auto*& slot) {
        if (static_cast<const Component*>(slot) != &c) return;
        slot = nullptr;
        for (const auto& other : c.gameObject().components()) {
            if (other.get() == &c || other->isDestroyed() || other->kind() != k) continue;
            slot = static_cast<std::remove_reference_t<decltype(slot)>>(other.get());
            break;
        }
    });
    if (emptyNode(it->second)) nodes_.erase(it);
}

const std::vector<Canvas*>& UiNodes::activeCanvases() {
    active_.clear();
    for (Canvas* c : canvases_)
        if (!c->gameObject().isPendingDestroy() && c->gameObject().activeInHierarchy()) active_.push_back(c);
    // Stable, in place: a handful of entries.
    for (std::size_t i = 1; i < active_.size(); ++i)
        for (std::size_t j = i; j > 0 && active_[j]->sortOrder < active_[j - 1]->sortOrder; --j)
            std::swap(active_[j], active_[j - 1]);
    return active_;
}

}  // namespace simit

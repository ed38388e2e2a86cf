/*
 * Keeps the table of UI records in step with components as they come and go. Adding finds or makes
 * the object's slot and fills the field for that kind if it is free; removing empties the field,
 * looks for a successor on the same object and drops the record once it is empty. The table grows
 * on insertion and closes gaps on removal, so a reference into it lasts only until the next
 * change.
 */
#include "platform/ui_nodes.h"

#include <algorithm>
#include <bit>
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

UiNode& UiNodes::insert(const GameObject& o) {
    // At most half full, the table keeps free slots, and these are what end the probe loops. At 64
    // slots the 33rd record gives 66 > 64 and doubles it.
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        // Set before the old records are placed again, since home() uses it: 128 slots have 7
        // trailing zeros, and a shift of 57 leaves homes 0 to 127.
        shift_ = 64 - std::countr_zero(slots_.size());
        for (const Slot& s : old) {
            if (!s.key) continue;
            std::size_t i = home(s.key);
            while (slots_[i].key) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(&o);
    for (; slots_[i].key; i = (i + 1) & mask)
        if (slots_[i].key == &o) return slots_[i].node;
    slots_[i].key = &o;
    slots_[i].node = {};
    ++count_;
    return slots_[i].node;
}

void UiNodes::erase(std::size_t i) {
    // Backward shift: a record after the hole moves into it when its home does not lie between them.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
        const std::size_t k = home(slots_[j].key);
        // The second form is for a wrapped run: with the hole at 62 and a record at 1, homes 63, 0
        // and 1 stay, while home 62 moves because its probe would stop at the hole.
        const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = {};
    --count_;
}

void UiNodes::add(Component& c) {
    const ComponentKind k = c.kind();
    if (!isUiKind(k)) return;
    UiNode& n = insert(c.gameObject());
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
    const std::size_t index = indexOf(c.gameObject());
    if (index == slots_.size()) return;
    UiNode& node = slots_[index].node;
    withSlot(node, k, [&c, k](auto*& slot) {
        // A component that was not the one on record leaves the field as it is.
        if (static_cast<const Component*>(slot) != &c) return;
        slot = nullptr;
        for (const auto& other : c.gameObject().components()) {
            if (other.get() == &c || other->isDestroyed() || other->kind() != k) continue;
            slot = static_cast<std::remove_reference_t<decltype(slot)>>(other.get());
            break;
        }
    });
    if (emptyNode(node)) erase(index);
}

// The strict comparison keeps ties in the order of adding: sort orders 2, 0, 2 become 0, 2, 2 with
// the first 2 still ahead.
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

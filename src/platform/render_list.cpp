/*
 * Keeps renderers sorted by two creation numbers, which add() copies into each entry so that
 * sorting reads no objects. Entries hold plain pointers, so remove() must run before a renderer
 * goes away.
 */
#include "platform/render_list.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render.h"

namespace simit {

namespace {

bool drawnBefore(const RenderList::Entry& a, const RenderList::Entry& b) {
    // The component number decides only within one object: (3, 9) comes before (4, 1).
    return a.objectOrder < b.objectOrder || (a.objectOrder == b.objectOrder && a.componentOrder < b.componentOrder);
}

}  // namespace

void RenderList::add(const Component& c) {
    Entry e{&c.gameObject(), nullptr, nullptr, c.gameObject().creationOrder(), c.creationOrder()};
    if (c.kind() == ComponentKind::MeshRenderer) e.mesh = static_cast<const MeshRenderer*>(&c);
    else if (c.kind() == ComponentKind::SpriteRenderer) e.sprite = static_cast<const SpriteRenderer*>(&c);
    else return;
    // Renderers are mostly added in creation order, so the place is nearly always the end.
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, drawnBefore), e);
}

// Matches by address and keeps the others in order; an unlisted component changes nothing.
void RenderList::remove(const Component& c) {
    std::erase_if(entries_, [&c](const Entry& e) {
        return (e.mesh && static_cast<const Component*>(e.mesh) == &c) ||
               (e.sprite && static_cast<const Component*>(e.sprite) == &c);
    });
}

}  // namespace simit

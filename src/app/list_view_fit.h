// Keeps the other-games list's view a whole number of card rows tall, so no
// card shows cut at the view's bottom edge: within the band the panel gives
// the list, the view takes the rows that fit (top-aligned, a small gap left
// below) or, when one more row nearly fits, cards a little smaller so that it
// does. Rows hold one card on a tall panel, two on a wide one, as the panel
// lays them out. Runs every frame before the layout pass, from the last
// layout's rectangles. Main thread.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace simit::app {

class ListViewFit : public Component {
public:
    Ref<RectTransform> band;   // the place the list may use
    Ref<RectTransform> view;   // the scroll area, inside `band`
    Ref<RectTransform> panel;  // the panel's base: wider than tall means two cards a row
    float cardAspect = 2;      // a card's width to height

    // The view's rectangle inside a band of that size (x centred, top-aligned), for rows of
    // that many cards.
    static Rect fitRows(Vector2 bandSize, int cardsPerRow, float cardAspect);

protected:
    void onFrame() override;
};

}  // namespace simit::app

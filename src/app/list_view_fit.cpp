/*
 * Sizes the list's view to whole card rows, working in unscaled canvas units. The frame step reads
 * the band and panel rectangles, and fitRows does the arithmetic.
 */
#include "app/list_view_fit.h"

#include <algorithm>
#include <cmath>

namespace simit::app {

Rect ListViewFit::fitRows(Vector2 band, int cardsPerRow, float cardAspect) {
    if (band.x <= 0 || band.y <= 0 || cardsPerRow < 1 || cardAspect <= 0) return {0, 0, band.x, band.y};
    const float rowAspect = cardAspect * static_cast<float>(cardsPerRow);
    const float rowHeight = band.x / rowAspect;
    // Rounds to the nearest row count. With a 400 wide band and cards of aspect 2, rows are 200
    // tall: a 660 band gets 3 rows and a gap of 60, a 720 band gets 4 rows narrowed to 360.
    const int rows = std::max(1, static_cast<int>(std::lround(band.y / rowHeight)));
    float width = band.x;
    float height = static_cast<float>(rows) * rowHeight;
    if (height > band.y) {
        // One more row nearly fits: the cards shrink a little for it.
        height = band.y;
        width = height / static_cast<float>(rows) * rowAspect;
    }
    return {(band.x - width) / 2, band.y - height, width, height};
}

void ListViewFit::onFrame() {
    RectTransform* b = band.get();
    RectTransform* v = view.get();
    RectTransform* p = panel.get();
    if (!b || !v || !p) return;
    const Rect bandRect = b->rect();
    if (bandRect.width <= 0 || bandRect.height <= 0) return;
    // Offsets are unscaled, so the scale is divided out; the floor avoids dividing by zero.
    const float k = std::max(b->scale(), 1e-6f);
    const Vector2 size{bandRect.width / k, bandRect.height / k};
    const int cardsPerRow = p->rect().width > p->rect().height ? 2 : 1;
    const Rect fit = fitRows(size, cardsPerRow, cardAspect);
    v->anchorMin = {0, 0};
    v->anchorMax = {1, 1};
    v->offsetMin = {fit.x, fit.y};
    v->offsetMax = {fit.right() - size.x, fit.top() - size.y};
}

}  // namespace simit::app

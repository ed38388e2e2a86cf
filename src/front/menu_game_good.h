// One shop tile: shows a good's picture, and while the good is not owned a
// background, a lock and the price; a marker on the good in use. A tap buys
// the good with points or puts an owned one in use. The tile keeps no state of
// its own: its look is always recomputed from its good's two flags.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "progress/game_content.h"

class MenuGameGood : public simit::Component {
public:
    simit::Ref<simit::Image> background;
    simit::Ref<simit::Image> itemImage;
    simit::Ref<simit::Text> textPrice;
    simit::Ref<simit::GameObject> areaLock;
    simit::Ref<simit::Image> imageSelected;
    GoodPtr data;

    void UpdateContent();
    void LoadData(GoodPtr good);
    void ItemTapped();
};

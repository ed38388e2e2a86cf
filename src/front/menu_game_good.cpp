/*
 * Shows a good on its tile and turns a tap into a selection or a purchase. LoadData() redraws at
 * once, while a tap calls no redraw here: it passes the good to the menu and, for a selection, to
 * the progress store as well.
 */
#include "front/menu_game_good.h"

#include <string>

#include "front/menu_controller.h"
#include "platform/engine.h"
#include "progress/game_progress.h"
#include "services/audio_controller.h"

using namespace simit;

void MenuGameGood::UpdateContent() {
    if (!data) return;
    if (Image* img = itemImage.get()) img->sprite = resources().sprite(data->imageName);
    if (GameObject* lock = areaLock.get()) lock->setActive(!data->isBought);
    if (Image* bg = background.get()) bg->gameObject().setActive(!data->isBought);
    if (Text* price = textPrice.get()) price->text = std::to_string(data->price);
    if (Image* sel = imageSelected.get()) sel->gameObject().setActive(data->isBought && data->isSelected);
}

void MenuGameGood::LoadData(GoodPtr good) {
    data = std::move(good);
    UpdateContent();
}

void MenuGameGood::ItemTapped() {
    AudioController::Instance().PlaySoundEffect("button");
    if (!data) return;
    if (data->isBought) {
        if (data->isSelected) return;
        MenuController::Instance().SelectGood(data);
        GameProgress::Instance().SelectGood(data);
        return;
    }
    // Equality is enough: a total of 50 buys a good priced 50, while 49 ends the tap with only the
    // button sound.
    if (GameProgress::Instance().data.scoreTotal >= data->price) MenuController::Instance().BuyGood(data);
}

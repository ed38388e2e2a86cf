/*
 * Gives a back press to one taker at most: an open panel uses it up, and a continue offer waits
 * for the next press.
 */
#include "app/back_action.h"

#include "catalogue/panel_pexa_game_list.h"
#include "front/menu_controller.h"
#include "round/game_controller.h"

namespace simit::app {

void goBack() {
    if (auto* panel = MenuController::Instance().panelPexaGameList.get(); panel && panel->isOpen()) {
        panel->HidePanel();
        return;
    }
    GameController& gc = GameController::Instance();
    if (gc.isContinueOffered()) gc.ContinueReject();
}

}  // namespace simit::app

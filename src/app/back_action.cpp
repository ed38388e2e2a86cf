#include "app/back_action.h"

#include "catalogue/panel_pexa_game_list.h"
#include "front/menu_controller.h"
#include "round/game_controller.h"

namespace simit::app {

void goBack() {
    MenuController& menu = MenuController::Instance();
    if (auto* panel = menu.panelPexaGameList.get()) {
        GameObject* base = panel->basePanel.get();
        const bool open = base && base->activeSelf() && base->transform().localPosition().y > -1;  // shown, not parked below
        if (open) {
            panel->HidePanel();
            return;
        }
    }
    GameController& gc = GameController::Instance();
    RectTransform* offer = gc.panelContinue.get();
    const bool offered = gc.gameState != GameController::GameState::Menu &&
                         gc.gameState != GameController::GameState::Swinging && offer &&
                         glm::distance(offer->transform().localPosition(), gc.panelContinuePosition) < 1;
    if (offered) gc.ContinueReject();
}

}  // namespace simit::app

// The main menu: the last, best and total scores (the total counts up to its
// new value), the two shop rows, the 3D play button and tea glass, a spinning
// bagel, and the buttons for sound, rating, sharing, the other games and a
// rewarded video that grants points. A newly begun first touch whose ray hits
// a 3D object with a collider starts a run. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "front/menu_game_good.h"
#include "platform/math.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/share.h"
#include "platform/ui.h"
#include "round/menu_screen.h"
#include "services/event_manager.h"
#include "services/singleton.h"

namespace Pexa::GameList {
class PanelPexaGameList;
}

class MenuController : public Singleton<MenuController> {
public:
    std::vector<simit::Ref<simit::RectTransform>> itemRows;  // 0: bagel tiles, 1: plate tiles
    simit::TemplateRef templateGameGood;
    std::vector<simit::Ref<MenuGameGood>> gameGoods;
    simit::Ref<simit::Text> textScoreLast;
    simit::Ref<simit::Text> textScoreBest;
    simit::Ref<simit::Text> textScoreTotal;
    // Set by the scene: asked before a run starts; true when the start must wait for files
    // still on their way (it then starts the run itself once they are there).
    std::function<bool()> holdStart;
    simit::Ref<simit::GameObject> rotatingSimit;
    simit::Ref<Pexa::GameList::PanelPexaGameList> panelPexaGameList;
    simit::Ref<simit::GameObject> containerButtonPexaGames;
    simit::Ref<simit::Image> imageButtonPexaGames;
    simit::Ref<simit::GameObject> playButton;
    simit::Ref<simit::GameObject> cayBardagi;
    simit::Ref<simit::Image> buttonSound;
    simit::Ref<simit::GameObject> panelReward;
    simit::Ref<simit::Text> textRewardAmount;
    simit::Ref<simit::Image> imageRewardButton;
    simit::Ref<simit::Text> textNotice;  // a short line telling the player what happened (share, rate, saving)

private:
    simit::Vector3 posPlayButton{0, 0, 0};
    simit::Vector3 posCayBardagi{0, 0, 0};
    bool menuEnabled = true;

public:
    void ActivateMenu();
    void RearrangeContentForBanner();
    void UpdateGoodUIParameters() {}
    void PlayRewardVideo();
    void ToggleSound();
    void RateGame();
    void ShareGame();
    void OpenPexaGames();
    void ShowRewardButton();
    void GiveRewardAndHideRewardButton();
    void StartTheGame();
    void UpdateTexts();
    void UpdateSoundButton();
    void Hide3DObjects(std::function<void()> callback);
    void Show3DObjects();
    // Shows `message` in textNotice for a few seconds.
    void ShowNotice(const std::string& message);

    // The shop.
    void SelectGood(const GoodPtr& goodData);
    void BuyGood(const GoodPtr& goodData);
    void UpdateGameGoods();

    // This menu as the session flow reaches it (the round controller's `menu`).
    MenuScreen screen();

    bool isMenuEnabled() const { return menuEnabled; }
    // What the total's count-up tween animates (tests ask whether one runs).
    const simit::Referable* totalCounterTarget() const { return &counterOwner_; }

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void BuildShopRows();
    void StartTotalCounter(int from, int to);
    void StopTotalCounter();
    void TellShareResult(simit::ShareResult result, const std::string& target);
    simit::Routine ShareRoutine();

    int counter_ = 0;  // the integer the total's count-up tweens
    simit::Referable counterOwner_;  // the count-up's tween target, so that it can be stopped alone
    bool savingTold_ = false;        // the player has been told that progress cannot be saved
    std::optional<float> noticeHeight_;  // the notice plate's height for one line, as the scene made it
    bool folderTold_ = false;        // ... or where it is kept, when that is the current folder
    EventManager::ListenerNull rewardWatchedListener_;
    EventManager::ListenerNull rewardReadyListener_;
};

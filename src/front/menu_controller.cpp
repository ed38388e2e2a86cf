/*
 * Drives the menu from the scene's start to the start of a run. onCreate records resting positions
 * and hooks up events, onFirstFrame builds the shop and the looping tweens, and onFrame turns a
 * touch into StartTheGame, which switches menuEnabled off until ActivateMenu switches it on again.
 * Scores and goods live in GameProgress, and labels and tiles are repainted from there after a
 * change. The total label is written both by UpdateTexts and by the count-up tween, so the order
 * of those two matters. Callbacks that reach the menu later hold a Ref and test it first.
 */
#include "front/menu_controller.h"

#include <algorithm>
#include <string>

#include "catalogue/panel_pexa_game_detail.h"
#include "catalogue/panel_pexa_game_list.h"
#include "catalogue/pexa_game_list.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/render.h"
#include "platform/share.h"
#include "progress/game_progress.h"
#include "round/game_controller.h"
#include "services/ads_controller.h"
#include "services/audio_controller.h"
#include "services/game_texts.h"

using namespace simit;
using Pexa::GameList::ColorType;
using Pexa::GameList::PanelPexaBase;

void MenuController::onCreate() {
    PanelPexaBase::currentGameId() = "simit";
    PanelPexaBase::SetColorForKey(ColorType::BackgroundDark, Color::rgb8(20, 10, 5));
    PanelPexaBase::SetColorForKey(ColorType::BackgroundLight, Color::rgb8(50, 30, 60));
    PanelPexaBase::SetColorForKey(ColorType::ButtonDownload, Color::rgb8(180, 80, 30));
    PanelPexaBase::SetColorForKey(ColorType::ButtonShare, Color::rgb8(140, 20, 10));
    PanelPexaBase::SetColorForKey(ColorType::TextButton, Color::rgb8(240, 220, 150));
    PanelPexaBase::SetColorForKey(ColorType::TextDefault, Color::rgb8(250, 240, 200));

    // The button to the other games stays hidden until the callback set in onFirstFrame reports
    // that the list has loaded.
    if (GameObject* c = containerButtonPexaGames.get()) c->setActive(false);
    if (Image* i = imageButtonPexaGames.get()) i->gameObject().setActive(false);
    // Taken before anything slides: Hide3DObjects computes its targets from these resting
    // positions and Show3DObjects returns to them.
    if (GameObject* p = playButton.get()) posPlayButton = p->transform().position();
    if (GameObject* c = cayBardagi.get()) posCayBardagi = c->transform().position();

    // The listeners can be called long after this method returns, so they capture a Ref that
    // yields null once the menu is gone, not a bare this.
    Ref<MenuController> self(this);
    rewardWatchedListener_ = EventManager::ListenerNull([self] {
        if (MenuController* m = self.get()) m->GiveRewardAndHideRewardButton();
    });
    rewardReadyListener_ = EventManager::ListenerNull([self] {
        if (MenuController* m = self.get()) m->ShowRewardButton();
    });
    EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED, rewardWatchedListener_);
    EventManager::StartListening(EventType::UPDATE_REWARD_BUTTON, rewardReadyListener_);

    if (Text* t = textRewardAmount.get()) t->text = "+" + std::to_string(GameData::REWARD_AMOUNT);
    if (GameObject* p = panelReward.get()) p->setActive(false);
    if (Text* n = textNotice.get()) n->gameObject().setActive(false);
    // Shares made from the catalogue's panels end in the same notice as the menu's own share
    // button.
    PanelPexaBase::shareReported() = [self](ShareResult result, const std::string& target) {
        if (MenuController* m = self.get()) m->TellShareResult(result, target);
    };
}

void MenuController::onFirstFrame() {
    if (auto* panel = panelPexaGameList.get()) {
        Ref<MenuController> self(this);
        panel->SetGamesLoadingCallback([self] {
            MenuController* m = self.get();
            if (!m) return;
            if (GameObject* c = m->containerButtonPexaGames.get()) c->setActive(true);
            if (Image* i = m->imageButtonPexaGames.get()) {
                i->gameObject().setActive(true);
                tweens().fade(*i, i->color, 1.0f, 0.5f);
            }
        });
    }
    BuildShopRows();
    UpdateTexts();
    // The linear ease keeps the speed constant, so one turn of 360 degrees in 3 seconds runs into
    // the next without a visible pause.
    if (GameObject* s = rotatingSimit.get())
        tweens().rotateBy(s->transform(), Vector3(0, 360, 0), 3.0f).setEase(Ease::Linear).setLoops(-1);
    UpdateSoundButton();
    // One loop fades to half opacity in 0.75 s and back in another 0.75 s. It begins and ends
    // fully opaque, so the repeat does not jump; that is why the colour is set to white first.
    auto pulse = [](Image* img) {
        if (!img) return;
        img->color = Color::white();
        Sequence& seq = tweens().sequence(img);
        seq.append(tweens().fade(*img, img->color, 0.5f, 0.75f));
        seq.append(tweens().fade(*img, img->color, 1.0f, 0.75f));
        seq.setLoops(-1);
    };
    pulse(imageButtonPexaGames.get());
    pulse(imageRewardButton.get());
}

void MenuController::onFrame() {
    Input& in = input();
    // Only the beginning of the first touch counts: a finger that lands while another is held
    // (on the table, or on a control the UI took) does not start a run.
    if (in.touchCount() == 0 || in.touch(0).phase != TouchPhase::Began || in.othersHeld(in.touch(0).fingerId)) return;
    Camera* cam = engine().mainCamera();
    if (!cam) return;
    const Ray ray = cam->screenPointToRay(in.touch(0).position, engine().screen().size());
    // Which object was hit does not matter here. menuEnabled is not tested here either:
    // StartTheGame does that, so a touch during a run goes no further.
    if (engine().physics().raycast(scene(), ray)) StartTheGame();
}

// Writes the final total at once. A count-up that is still running would overwrite it at its next
// update, so BuyGood stops the count-up first, and ActivateMenu starts a new one only afterwards.
void MenuController::UpdateTexts() {
    const auto& d = GameProgress::Instance().data;
    if (Text* t = textScoreBest.get()) t->text = GameTexts::format(GameText::Best, d.scoreBest);
    if (Text* t = textScoreLast.get()) t->text = GameTexts::format(GameText::Score, d.scoreLast);
    if (Text* t = textScoreTotal.get()) t->text = std::to_string(d.scoreTotal);
}

// Waits one second, then counts for one second, with the sound at the moment the counting begins.
// The label is touched only by onUpdate, so during the wait it keeps whatever the caller left
// there.
void MenuController::StartTotalCounter(int from, int to) {
    // Two count-ups at once would both animate counter_ and make the label jump between them.
    StopTotalCounter();
    counter_ = from;
    Ref<MenuController> self(this);
    tweens()
        .count(counterOwner_, counter_, to, 1.0f)
        .setDelay(1.0f)
        .onStart([] { AudioController::Instance().PlaySoundEffect("point"); })
        .onUpdate([self] {
            MenuController* m = self.get();
            if (m && m->textScoreTotal) m->textScoreTotal->text = std::to_string(m->counter_);
        });
}

// A count-up that still runs, or waits, would write its old target over the label.
void MenuController::StopTotalCounter() { tweens().kill(counterOwner_); }

void MenuController::ActivateMenu() {
    menuEnabled = true;
    // At most one of the two notices is shown per call, since a second ShowNotice would replace
    // the first. A failed save goes first and also uses up the folder notice.
    if (!savingTold_ && GameProgress::Instance().saveFailed()) {
        savingTold_ = true;  // once: every later save fails the same way and says so in the log
        folderTold_ = true;  // where it is not kept matters less
        ShowNotice(GameTexts::get(GameText::ProgressNotKept));
    } else if (!folderTold_ && paths::get().dataInCurrentFolder) {
        folderTold_ = true;  // once: the player may not look for it here
        ShowNotice(GameTexts::format(GameText::ProgressKeptIn, paths::persistentData()));
    }
    UpdateTexts();
    const auto& d = GameProgress::Instance().data;
    // The total already includes the last run, so the label is set back to where it stood before.
    // With a total of 120 and a last score of 20 it shows 100 and then counts up to 120.
    const int before = d.scoreTotal - d.scoreLast;
    if (Text* t = textScoreTotal.get()) t->text = std::to_string(before);
    // With nothing gained, the value just written is already the total and no count-up is needed.
    if (d.scoreLast <= 0) return;
    StartTotalCounter(before, d.scoreTotal);
}

// Wraps the menu in plain functions, so the round's code can call it without holding it. Each one
// does nothing once the menu is gone.
MenuScreen MenuController::screen() {
    Ref<MenuController> self(this);
    return {
        .ActivateMenu = [self] { if (MenuController* m = self.get()) m->ActivateMenu(); },
        .UpdateGoodUIParameters = [self] { if (MenuController* m = self.get()) m->UpdateGoodUIParameters(); },
        .RearrangeContentForBanner = [self] { if (MenuController* m = self.get()) m->RearrangeContentForBanner(); },
    };
}

void MenuController::ShowRewardButton() {
    if (GameObject* p = panelReward.get()) p->setActive(true);
}

// Grants nothing by itself: the points are added in GiveRewardAndHideRewardButton, when
// REWARD_VIDEO_WATCHED is heard.
void MenuController::PlayRewardVideo() { AdsController::Instance().showRewardAdd(); }

void MenuController::GiveRewardAndHideRewardButton() {
    // The reward is handled only while the game is in its Menu state; in any other state the event
    // changes nothing.
    if (GameController::Instance().gameState != GameController::GameState::Menu) return;
    auto& progress = GameProgress::Instance();
    const int total = progress.data.scoreTotal;
    const int rewarded = addScore(total, GameData::REWARD_AMOUNT);  // stops at the largest int, never wraps
    // The count-up gets both ends as plain numbers, so it does not depend on the stored total,
    // which already jumps to its new value on the next line and is saved before the animation has
    // begun.
    StartTotalCounter(total, rewarded);
    progress.data.scoreTotal = rewarded;
    progress.Save();
    // The panel stays up when another video is ready, so the player can go on to the next one.
    if (!AdsController::Instance().isRewardVideoReady())
        if (GameObject* p = panelReward.get()) p->setActive(false);
}

void MenuController::StartTheGame() {
    if (!menuEnabled) return;
    // When the start is held back, the menu stays enabled and no sound is played, so the later
    // call made once the files are there passes the test above and starts the run normally.
    if (holdStart && holdStart()) return;
    AudioController::Instance().PlaySoundEffect("tap");
    GameController::Instance().HideMenuWithAnimation();
    menuEnabled = false;
}

void MenuController::UpdateSoundButton() {
    AudioController& audio = AudioController::Instance();
    Image* button = buttonSound.get();
    if (audio.isMute()) {
        if (button) button->sprite = resources().sprite("Sprites/button_sound_off");
        return;
    }
    if (button) button->sprite = resources().sprite("Sprites/button_sound_on");
    // The ambient sound is started only if it is not playing yet; otherwise each call of this
    // method would begin it again.
    if (!audio.audioSourceAmbient || !audio.audioSourceAmbient->isPlaying()) audio.PlaySoundAmbient("ambient");
}

void MenuController::ToggleSound() {
    // The mute state changes first, because UpdateSoundButton reads it to choose the sprite and to
    // decide on the ambient sound.
    AudioController::Instance().ToggleSound();
    AudioController::Instance().PlaySoundEffect("button");
    UpdateSoundButton();
}

void MenuController::RateGame() {
    AudioController::Instance().PlaySoundEffect("button");
    auto* panel = panelPexaGameList.get();
    if (!panel || !panel->gameList || !panel->gameList->thisGameData) {
        log::info("Rate: the catalogue has no entry for this game yet, so its store page is not known");
        ShowNotice(GameTexts::get(GameText::NotKnownYet));
        return;
    }
    // The notice waits for the opener's answer: "opening" only once the page is on its way.
    Ref<MenuController> self(this);
    Pexa::GameList::openStoreLink(panel->gameList->thisGameData->android, [self](bool opened, const std::string& address) {
        if (MenuController* m = self.get())
            m->ShowNotice(opened ? GameTexts::get(GameText::StorePageOpened)
                                 : GameTexts::format(GameText::StorePageFailed, address));
    });
}

void MenuController::TellShareResult(ShareResult result, const std::string& target) {
    // A successful share has two wordings: the target "clipboard" means the link was copied, and
    // any other target counts as shared.
    if (result != ShareResult::Shared) ShowNotice(GameTexts::get(GameText::ShareFailed));
    else ShowNotice(GameTexts::get(target == "clipboard" ? GameText::LinkCopied : GameText::Shared));
}

void MenuController::ShowNotice(const std::string& message) {
    simit::log::info("Notice: {}", message);  // what the player is told, for a log read later
    Text* t = textNotice.get();
    if (!t) return;
    t->text = message;
    t->gameObject().setActive(true);
    // One line of the plate per line of the notice, and a few seconds more to read each one.
    const auto extraLines = static_cast<float>(std::count(message.begin(), message.end(), '\n'));
    // The height is remembered once, before the first resize. Measured anew each time, it would
    // include the extra lines of the previous notice and the plate would keep growing.
    if (!noticeHeight_) {
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) noticeHeight_ = rt->sizeDelta().y;
    }
    if (auto* rt = t->gameObject().getComponent<RectTransform>(); rt && noticeHeight_)
        rt->setSizeDelta({rt->sizeDelta().x, *noticeHeight_ + extraLines * t->fontSize * 1.25f});
    // The previous notice's fade must go before the label is made opaque again. Left alive, it
    // would fade the new message early and then switch the label off.
    tweens().kill(static_cast<const Referable&>(*t));
    t->color.a = 1;
    Ref<Text> label(t);
    tweens().fade(*t, t->color, 0.0f, 0.5f).setDelay(3.0f * (1 + extraLines)).onComplete([label] {
        if (Text* l = label.get()) l->gameObject().setActive(false);
    });
}

void MenuController::ShareGame() {
    AudioController::Instance().PlaySoundEffect("button");
    startRoutine(*this, ShareRoutine());
}

// Runs as a routine so that the work begins at the end of the frame, after the button press has
// been handled. The panel is looked up only after that wait, not before it.
Routine MenuController::ShareRoutine() {
    co_await endOfFrame();
    auto* panel = panelPexaGameList.get();
    if (!panel || !panel->gameList || !panel->gameList->thisGameData) {
        log::info("Share: the catalogue has no entry for this game yet, so there is no link to share");
        ShowNotice(GameTexts::get(GameText::NotKnownYet));
        co_return;
    }
    const auto entry = panel->gameList->thisGameData;
    const std::string name = entry->name();
    const std::string link = entry->shareLink();
    if (ShareSheet* share = engine().get<ShareSheet>()) {
        Ref<MenuController> self(this);
        share->share(ShareRequest{.subject = name, .text = link},
                     [self](ShareResult result, std::string target) {
                         // The sheet answers through this callback, so the two log lines below may
                         // be written before the result is known.
                         log::info("Share result: {}, selected app: {}", toString(result), target);
                         if (MenuController* m = self.get()) m->TellShareResult(result, target);
                     });
    }
    log::info(name);
    log::info(link);
}

void MenuController::OpenPexaGames() {
    AudioController::Instance().PlaySoundEffect("button");
    Ref<MenuController> self(this);
    // The order is a chain: the objects slide away, then the list opens, and the list is handed
    // the function that brings the objects back.
    Hide3DObjects([self] {
        MenuController* m = self.get();
        if (!m || !m->panelPexaGameList) return;
        // The panel speaks the player's language (the game's own texts choose it).
        m->panelPexaGameList->ShowGames(std::string(GameTexts::languageCode()), [self] {
            if (MenuController* mm = self.get()) mm->Show3DObjects();
        });
    });
}

// Slides both objects out together within half a second and then runs the callback. The targets
// are multiples of the resting coordinates: a button resting at y = 2 goes to y = 10, a glass
// resting at x = -1.5 goes to x = -4.5. A coordinate of zero would therefore not move at all.
void MenuController::Hide3DObjects(std::function<void()> callback) {
    GameObject* play = playButton.get();
    GameObject* glass = cayBardagi.get();
    Sequence& seq = tweens().sequence(this);
    if (play) seq.append(tweens().moveY(play->transform(), posPlayButton.y * 5, 0.5f));
    if (glass) seq.join(tweens().moveX(glass->transform(), posCayBardagi.x * 3, 0.5f));
    // Slid away, they are out of view and out of reach until they come back.
    Ref<GameObject> playRef(play), glassRef(glass);
    // Switched off only when the slide has ended, or the movement would not be seen. The callback
    // comes last, so whatever it opens finds both objects already out of the way.
    seq.onComplete([playRef, glassRef, callback = std::move(callback)] {
        if (GameObject* p = playRef.get()) p->setActive(false);
        if (GameObject* g = glassRef.get()) g->setActive(false);
        if (callback) callback();
    });
}

// Each object is switched on before its tween, so the way back is visible. The targets are the
// absolute resting positions, so repeated hiding and showing does not make them drift.
void MenuController::Show3DObjects() {
    if (GameObject* play = playButton.get()) {
        play->setActive(true);
        tweens().moveY(play->transform(), posPlayButton.y, 0.5f);
    }
    if (GameObject* glass = cayBardagi.get()) {
        glass->setActive(true);
        tweens().moveX(glass->transform(), posCayBardagi.x, 0.5f);
    }
}

void MenuController::RearrangeContentForBanner() {
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        // The ads service measures on a canvas as wide as the screen; ours may be wider.
        const Screen& screen = engine().screen();
        // The offset is set, not added to, so a later call with another banner height simply
        // replaces the earlier one.
        rt->offsetMin = {0, UiSystem::fromWidthUnits(AdsController::adHeight(), screen)};
    }
}

// --- the shop ------------------------------------------------------------------

void MenuController::BuildShopRows() {
    const auto& d = GameProgress::Instance().data;
    // Fills one row with a tile per good. A row the scene did not supply is left out without
    // affecting the other.
    auto build = [&](const auto& goods, std::size_t row) {
        if (row >= itemRows.size() || !itemRows[row]) return;
        RectTransform& parent = *itemRows[row];
        for (const GoodPtr& good : goods) {
            GameObject* tile = resources().instantiate(templateGameGood, scene());
            if (!tile) return;
            auto* g = tile->getComponent<MenuGameGood>();
            if (!g) continue;
            // The tile points at the same good that GameProgress holds, not at a copy, so a flag
            // changed on either side is seen by both at the next UpdateContent.
            g->data = good;
            g->UpdateContent();
            Transform& t = tile->transform();
            t.setParent(&parent.transform(), true);  // the row's last child: tiles stand in catalogue order
            t.setLocalScale({1, 1, 1});
            // Read after the tile has its new parent. The world x and y are then reused as local
            // ones and the depth is dropped: a tile at world (3, 4, 7) ends at local (3, 4, 0),
            // flat in its row.
            const Vector3 world = t.position();
            t.setLocalPosition({world.x, world.y, 0});
            gameGoods.emplace_back(g);
        }
    };
    build(d.goodsSimit, 0);
    build(d.goodsPlate, 1);
}

// Works like a group of radio buttons per type: choosing a plate leaves the bagels alone. Goods
// are compared by pointer, so goodData must be the object a tile holds; an equal copy would
// deselect the whole type. It must not be null.
void MenuController::SelectGood(const GoodPtr& goodData) {
    for (auto& ref : gameGoods) {
        MenuGameGood* tile = ref.get();
        if (!tile || !tile->data || tile->data->type != goodData->type) continue;
        tile->data->isSelected = tile->data == goodData;
        tile->UpdateContent();
    }
}

void MenuController::BuyGood(const GoodPtr& goodData) {
    // The purchase is decided and booked in GameProgress; the rest of this method only brings the
    // display up to date, whatever came of it.
    GameProgress::Instance().BuyGood(goodData->id);
    for (auto& ref : gameGoods)
        if (MenuGameGood* tile = ref.get(); tile && tile->data && tile->data->id == goodData->id) tile->UpdateContent();
    // Must precede UpdateTexts, or a count-up begun before the purchase would write the old total
    // back over the new one.
    StopTotalCounter();
    UpdateTexts();
}

void MenuController::UpdateGameGoods() {
    for (auto& ref : gameGoods)
        if (MenuGameGood* tile = ref.get()) tile->UpdateContent();
}

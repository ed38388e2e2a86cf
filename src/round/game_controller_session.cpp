// The controller's life around the play loop: creation, first frame, the
// start and end of a run, the continue offer, the fades between menu and
// play, and the tutorial frames.
#include <cstdint>

#include "platform/engine.h"
#include "progress/game_progress.h"
#include "round/agent_fork.h"
#include "round/agent_karper.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"
#include "services/ads_controller.h"
#include "services/audio_controller.h"

using namespace simit;

namespace {

// Takes the game from menu to run and back. HideMenuWithAnimation darkens the screen, swaps the
// contents and calls StartNewGame; when a run is lost, EndGameSession saves the score and goes to
// the continue panel or the menu. Contents are swapped in the callback of the darkening fade, so
// the change happens behind the black cover. A watched reward video arrives as an event, and
// ContinueActivated then resumes the lost run. These steps share gameState, continueUsed and
// isFreeRound with the play loop.
void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// Menu steps are optional; calling an empty std::function would throw.
void ask(const std::function<void()>& menuStep) {
    if (menuStep) menuStep();
}
}  // namespace

void GameController::onCreate() {
    if (Image* cover = darkCover.get()) {
        cover->color = Color::black();  // the screen starts black
        cover->gameObject().setActive(true);
    }
    CreateTables();
    CreateSimits();
    CreateGlasses();
    CreateSesameContainer();
    CreateTutortialAnimation();
    gameState = GameState::Menu;

    if (RectTransform* panel = panelContinue.get()) {
        Transform& t = panel->transform();
        panelContinuePosition = t.localPosition();
        panelContinuePositionHide = {panelContinuePosition.x, static_cast<float>(engine().screen().height),
                                     panelContinuePosition.z};
        t.setLocalPosition(panelContinuePositionHide);
    }

    Ref<GameController> self(this);
    continueListener_ = EventManager::ListenerNull([self] {
        if (GameController* gc = self.get()) gc->ContinueActivated();
    });
    EventManager::StartListening(EventType::REWARD_VIDEO_WATCHED, continueListener_);
    engine().addPump([self] {
        if (GameController* gc = self.get()) gc->ReplayPump();
    });
}

void GameController::onFirstFrame() {
    AudioController::Instance().PlaySoundAmbient("ambient");
    // The menu is set up while the cover is still black from onCreate, and then the cover fades
    // away.
    ShowMenuContents();
    ShowEverything(nullptr);
    ask(menu.RearrangeContentForBanner);
    AdsController::Instance().ShowBanner();
}

void GameController::HideMenuWithAnimation() {
    Ref<GameController> self(this);
    HideEverything([self] {
        GameController* gc = self.get();
        if (!gc) return;
        // Must come before StartNewGame: it resets the camera to the menu pose, which would
        // overwrite the run's starting position.
        gc->HideMenuContents();
        gc->StartNewGame();
        gc->ShowEverything([] {});
    });
}

void GameController::StartRunNow() {
    HideMenuContents();
    StartNewGame();
}

void GameController::StartNewGame() {
    FinishRun();  // a run left without the menu (a test's next StartRunNow) is handed on first
    BeginTape();
    continueUsed = false;
    catchesThisRun_ = 0;
    ContinuePanelHide(0);
    isFreeRound = true;
    if (!tape_.playing()) GameProgress::Instance().data.scoreLast = 0;
    gameData.ResetParameters();
    if (Camera* cam = cameraMain.get()) cam->transform().setPosition({0, 20, 20});

    const std::array<Ref<AgentSimit>, 2> previous = simits;
    CreateSimits();
    for (const auto& old : previous)
        if (AgentSimit* s = old.get()) s->DestroyAndRemoveFromGame();

    // Every treat goes, lying on the table or still flying to the badge.
    for (GameObject* k : scene().findAllWithTag("Karper")) {
        if (Transform* spin = k->transform().child(0)) tweens().kill(*spin);
        tweens().kill(k->transform());
        if (auto* agent = k->getComponent<AgentKarper>(); agent && agent->shadow)
            scene().destroy(agent->shadow->gameObject());
        scene().destroy(*k);
    }

    if (AgentFork* f = fork.get()) f->ResetPosition();
    UpdateGlassPlateTextures();
    // One recycling pass moves a table by at most one field; after a run that went far it is
    // repeated so the floor is whole around the new pair at once.
    UpdateTablePositions();
    while (!TablesAroundFocus()) UpdateTablePositions();
    UpdateCameraPosition();
    StartSwing();
    if (moments.runStarted) moments.runStarted();
    if (tape_.playing()) {
        if (moments.replayStarted) moments.replayStarted();
    } else {
        AdsController::Instance().CheckForInterstitial();
    }
    engine().lockFrameTime(PLAY_FRAME_TIME);
    engine().restartPhysicsSteps();  // the run's steps fall on the same frames whatever the menu's frames were
}

void GameController::EndGameSession() {
    if (tape_.playing()) {
        // A replay's run writes no progress and is offered no continue: its own comes from the replay.
        if (tape_.finished()) EndReplay();
        return;
    }
    GameProgress& progress = GameProgress::Instance();
    auto& record = progress.data;
    const std::int32_t score = gameData.SCORE;
    record.scoreLast = score;
    record.scoreTotal = addScore(record.scoreTotal, score);  // stops at the largest int, never wraps
    if (record.scoreBest < score) record.scoreBest = score;
    progress.Save();

    // The ads service is asked only when no continue was used in this run.
    if (continueUsed || !AdsController::Instance().isRewardVideoReady()) ShowMenuWithAnimation();
    else ContinuePanelShow();
}

void GameController::ContinuePanelShow() {
    // The callback keeps the number of its own slide. If this one is 3 and a hide raises the
    // counter to 4 before it ends, the late callback finds 4 and does not mark the offer as in
    // place.
    const int slide = ++continueSlides_;
    continueOfferInPlace_ = false;
    RectTransform* panel = panelContinue.get();
    if (!panel) return;
    Ref<GameController> self(this);
    tweens().moveLocal(panel->transform(), panelContinuePosition, 0.5f).onComplete([self, slide] {
        GameController* gc = self.get();
        if (gc && gc->continueSlides_ == slide) gc->continueOfferInPlace_ = true;
    });
}

void GameController::ContinuePanelHide(float duration) {
    // Counted even when there is no panel. A duration of 0 puts the panel away at once for a new
    // run; a resumed run slides it out.
    ++continueSlides_;
    continueOfferInPlace_ = false;
    if (RectTransform* panel = panelContinue.get())
        tweens().moveLocal(panel->transform(), panelContinuePositionHide, duration);
}

bool GameController::isContinueOffered() const {
    // A lost run rests at Moving after a miss or at Hunted after the fork, so the other two states
    // rule an offer out.
    return continueOfferInPlace_ && gameState != GameState::Menu && gameState != GameState::Swinging;
}

void GameController::ContinueAccept() {
    // The panel stays until the video has been watched to its end (REWARD_VIDEO_WATCHED).
    AdsController::Instance().showRewardAdd();
}

void GameController::ContinueReject() {
    continueOfferInPlace_ = false;  // declined: the panel stays while the screen darkens, but offers nothing
    ShowMenuWithAnimation();
}

void GameController::ContinueActivated() {
    // A replay's run takes no reward: its continue, if it had one, comes from the replay.
    if (gameState != GameState::Menu && (tape_.playing() || tape_.mode() == RunTape::Mode::Stopped)) return;
    ApplyContinue();
}

void GameController::ApplyContinue() {
    continueUsed = true;
    if (gameState == GameState::Menu) return;  // the menu's own reward video
    tape_.continued();
    tape_.trace().add(RunTrace::Event::Continued, tape_.frame());
    if (AgentFork* f = fork.get()) f->HideForContinue();
    isFreeRound = true;
    ContinuePanelHide(0.5f);
    if (GameObject* missed = scene().findWithTag("Karper")) KarperCollected(*missed);
    StartSwing();
}

void GameController::ShowMenuWithAnimation() {
    FinishRun();
    Ref<GameController> self(this);
    HideEverything([self] {
        GameController* gc = self.get();
        if (!gc) return;
        gc->gameState = GameState::Menu;
        gc->tape_.clear();
        engine().lockFrameTime(0);  // the menu's frames follow the display
        gc->ShowMenuContents();
        gc->ShowEverything(nullptr);
    });
}

void GameController::HideEverything(std::function<void()> callback) {
    Image* cover = darkCover.get();
    if (!cover) {
        // Without a cover the callback runs at once, so starting a run or returning to the menu
        // does not depend on the fade.
        if (callback) callback();
        return;
    }
    // A fade still running is stopped first, or two tweens would write the cover's colour.
    tweens().kill(*cover);
    cover->color = Color::clear();
    cover->gameObject().setActive(true);
    tweens().fade(*cover, cover->color, 1.0f, 1.0f).onComplete([cb = std::move(callback)] {
        if (cb) cb();
    });
}

void GameController::ShowEverything(std::function<void()> callback) {
    Image* cover = darkCover.get();
    if (!cover) {
        if (callback) callback();
        return;
    }
    tweens().kill(*cover);
    Ref<Image> coverRef(cover);
    // Fades from the cover's present colour, so it also works from a half-dark screen. At the end
    // the cover is switched off, and HideEverything switches it on again.
    tweens().fade(*cover, cover->color, 0.0f, 1.0f).onComplete([coverRef, cb = std::move(callback)] {
        if (Image* c = coverRef.get()) c->gameObject().setActive(false);
        if (cb) cb();
    });
}

void GameController::ShowMenuContents() {
    setActive(containerGAME, false);
    setActive(containerMENU, true);
    setActive(panelGAME, false);
    setActive(panelMENU, true);
    if (Camera* cam = cameraMain.get()) {
        cam->transform().setPosition({0, 0, -10});
        cam->transform().setRotation(identityRotation());
    }
    ask(menu.ActivateMenu);
    ask(menu.UpdateGoodUIParameters);
}

void GameController::HideMenuContents() {
    setActive(containerGAME, true);
    setActive(containerMENU, false);
    setActive(panelGAME, true);
    setActive(panelMENU, false);
    if (Camera* cam = cameraMain.get()) {
        cam->transform().setPosition({0, 0, -10});
        cam->transform().setRotation(identityRotation());
    }
}

void GameController::CreateTutortialAnimation() {
    // Both sprites are loaded before the routine starts, since it does nothing but swap them.
    tutorialSprite1 = resources().sprite("Sprites/tutorial1");
    tutorialSprite2 = resources().sprite("Sprites/tutorial2");
    startRoutine(*this, ActivateTutorialAnimation());
}

Routine GameController::ActivateTutorialAnimation() {
    // Loops without end, showing each sprite for half a second. The renderer is looked up again
    // after a wait because it may have gone in the meantime.
    for (;;) {
        co_await wait(0.5f);
        if (SpriteRenderer* r = tutorialSpriteRenderer.get()) r->sprite = tutorialSprite2;
        co_await wait(0.5f);
        if (SpriteRenderer* r = tutorialSpriteRenderer.get()) r->sprite = tutorialSprite1;
    }
}

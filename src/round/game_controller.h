// The round controller: the single instance that owns the round state
// machine, the round data, the two bagels, the glasses, the fork, the tables
// and the references to the scene's containers, panels, labels and camera.
// Its operations are spread over files by concern: the play loop of one swing
// (game_controller.cpp), the table field, glasses and camera
// (game_controller_field.cpp), the collectible (game_controller_karper.cpp)
// and the session around the runs (game_controller_session.cpp).
// Main thread only, like every hook.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "progress/replay.h"
#include "round/game_data.h"
#include "round/menu_screen.h"
#include "round/round_moments.h"
#include "round/run_tape.h"
#include "services/event_manager.h"
#include "services/singleton.h"

class AgentSimit;
class AgentGlass;
class AgentFork;

class GameController : public Singleton<GameController> {
public:
    using GameData = ::GameData;

    enum class GameState { Swinging = 0, Moving = 1, Collected = 2, Failed = 3, Hunted = 4, Menu = 5 };

    static constexpr float TABLE_WIDTH = 2.0f;
    static constexpr float TABLE_SCALE = 2000.0f;
    static constexpr float TABLE_DISTANCE = TABLE_WIDTH * TABLE_SCALE / 100;  // 40: the table grid's spacing
    // A run is played in frames of exactly this many seconds on every build and display, so that
    // its table's seed and the frames of its taps fix it (platform/engine.h: lockFrameTime).
    static constexpr float PLAY_FRAME_TIME = 1.0f / 60.0f;

    // --- fields, in declaration order ("scene" fields are set by the start scene before creation) ---
    GameState gameState = GameState::Menu;
    GameData gameData;
    simit::Ref<simit::Camera> cameraMain;              // scene
    simit::TemplateRef templateTable;                  // scene
    simit::TemplateRef templateKarper;                 // scene
    simit::TemplateRef templateGlass;                  // scene
    std::array<simit::Ref<AgentSimit>, 2> simits;
    std::array<simit::Ref<AgentGlass>, GameData::GLASS_COUNT> glasses;
    simit::Ref<AgentFork> fork;                        // scene
    simit::Ref<simit::GameObject> canvasKarper;        // scene
    simit::Ref<simit::Text> textScore;                 // scene
    bool isFreeRound = true;

private:
    bool didUserTapInTime = false;
    bool didUserCollectedItem = false;

public:
    simit::Ref<simit::SpriteRenderer> tutorialSpriteRenderer;  // scene

private:
    std::shared_ptr<simit::Sprite> tutorialSprite1;
    std::shared_ptr<simit::Sprite> tutorialSprite2;

public:
    simit::Ref<simit::Image> darkCover;  // scene

private:
    simit::Ref<simit::GameObject> containerGlass;

public:
    simit::Ref<simit::GameObject> containerGAME;    // scene
    simit::Ref<simit::GameObject> containerMENU;    // scene
    simit::Ref<simit::GameObject> panelGAME;        // scene
    simit::Ref<simit::GameObject> panelMENU;        // scene
    simit::Ref<simit::GameObject> containerSesame;
    simit::Ref<simit::RectTransform> panelContinue;  // scene
    simit::Vector3 panelContinuePosition{0, 0, 0};
    simit::Vector3 panelContinuePositionHide{0, 0, 0};

    // Listeners of the play loop's moments (the presentation's effects); set by the scene.
    RoundMoments moments;
    // The main menu, as the session flow reaches it; set by the scene.
    MenuScreen menu;

private:
    bool continueUsed = false;
    std::vector<simit::Ref<simit::GameObject>> listTables;
    int TABLE_ROW_COUNT = 5;

public:
    AgentSimit* simitActive() const;
    AgentSimit* simitInactive() const;

    // The play loop, once every swing.
    void SimitActionCompleted();
    void KarperCollected(simit::GameObject& karperObject);

    // Table field, glasses and camera.
    void CreateTables();
    void UpdateTablePositions();
    void UpdateCameraPosition();
    void CreateGlasses();
    void CheckGlassPositions();
    void UpdateGlassPlateTextures();
    void CreateSesameContainer();
    void CreateSimits();
    void CreateKarper();

    // Session flow.
    void HideMenuWithAnimation();
    void ContinueAccept();
    void ContinueReject();
    // Shows the play contents and starts a run at once, without the fades (tests and tools;
    // players go through HideMenuWithAnimation).
    void StartRunNow();

    // Replays and the day's table (game_controller_tape.cpp). The next run plays a new table of
    // its own, drawn from the shared generator, unless one of these asks for another: that
    // day's table (the same for every player), or a replay, which plays the recorded run
    // again: its taps and its continue come from the replay, the player's touches only
    // skip it, and it writes no progress, offers no continue and shows no advert.
    void PlayTableOfDay(std::int32_t day);
    void PlayReplay(Replay replay);
    // A touch or a key skips the replay under way: the menu comes back.
    void StopReplay();
    bool isReplaying() const { return tape_.playing(); }
    // The run under way, or the last one: its frames, its trace, what it recorded.
    const RunTape& tape() const { return tape_; }
    // The last run recorded to its end, as a replay (none when it could not be recorded).
    const std::optional<Replay>& lastRun() const { return lastRun_; }

    // Read access for tests, tools and the bot.
    const std::vector<simit::Ref<simit::GameObject>>& tables() const { return listTables; }
    bool userTappedInTime() const { return didUserTapInTime; }
    bool userCollectedItem() const { return didUserCollectedItem; }
    bool isContinueUsed() const { return continueUsed; }
    // True while the continue offer stands in its place for the lost run: from the end of its
    // slide in until it is declined, the run goes on or a new run starts.
    bool isContinueOffered() const;
    int catchesThisRun() const { return catchesThisRun_; }
    simit::GameObject* glassContainer() const { return containerGlass.get(); }

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    friend class GameControllerTestAccess;

    void HandleSwing();
    void CheckTap();
    void UserTapped();
    void StartSwing();
    void ActivateFork();

    void StartNewGame();
    void EndGameSession();
    void ContinuePanelShow();
    void ContinuePanelHide(float duration);
    void ContinueActivated();
    void ShowMenuWithAnimation();
    void HideEverything(std::function<void()> callback);
    void ShowEverything(std::function<void()> callback);
    void ShowMenuContents();
    void HideMenuContents();
    void CreateTutortialAnimation();
    simit::Routine ActivateTutorialAnimation();
    // True when every table lies within half a field width of the focus on both axes.
    bool TablesAroundFocus() const;

    EventManager::ListenerNull continueListener_;
    // The continue panel's slides, counted so that only the latest one's end counts.
    int continueSlides_ = 0;
    bool continueOfferInPlace_ = false;
    // Catches since the run started (continues included): the "collect" sound rises with them.
    int catchesThisRun_ = 0;

    // Replays and tables (game_controller_tape.cpp).
    void BeginTape();
    // The recorded run goes to the replay store; nothing more is recorded or played in it.
    void FinishRun();
    // Whether the run may be lost here (a replay loses only where its run did); records the loss.
    bool LossAllowed(Replay::Action loss);
    // The replay's continue, at the routine step of its frame (where the adverts' rewards come).
    void ReplayPump();
    void ApplyContinue();
    void EndReplay();
    void ReplayLeftItsRecord();
    std::optional<RunTape::Table> nextTable_;
    std::optional<Replay> nextReplay_;
    std::optional<Replay> lastRun_;
    bool dayRunCounts_ = false;  // the run under way is its day's first: its score counts
    simit::Random tableRandom_;  // the treats of the run's table
    RunTape tape_;
};

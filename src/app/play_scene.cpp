#include "app/play_scene.h"

#include <array>

#include "app/banner_clearance.h"
#include "app/camera_framing.h"
#include "app/feel/round_feel.h"
#include "app/meshes/meshes.h"
#include "app/ui_kit.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progress/game_progress.h"
#include "progress/replay_store.h"
#include "round/agent_fork.h"
#include "round/game_controller.h"
#include "services/event_manager.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

GameObject& makeCamera(Scene& scene) {
    GameObject& o = scene.createObject("Main Camera");
    o.addComponent<Camera>();
    o.transform().setPosition({0, 0, -10});
    return o;
}

// The score badge: rides with the camera, top left of the view, and spins.
// The badge rides with the camera, so it would show over the menu too; it is
// seen only while the game's panel is.
class ShownWithPanel : public Component {
public:
    Ref<GameObject> panel;
    Ref<GameObject> look;

protected:
    void onFrame() override {
        GameObject* p = panel.get();
        if (GameObject* l = look.get(); l && p && l->activeSelf() != p->activeSelf()) l->setActive(p->activeSelf());
    }
};

GameObject& makeBadge(Scene& scene, Transform& camera) {
    GameObject& badge = scene.createObject("canvasKarper", &camera);
    badge.transform().setLocalPosition({-1.3f, 2.4f, 5});
    badge.transform().setLocalScale(Vector3(kBadgeRestingScale));
    // Only the look of a treat: no volume, no tag, so it never counts as one.
    GameObject& look = scene.createObject("badge_look", &badge.transform());
    look.transform().setLocalScale(Vector3(0.5f / kBadgeRestingScale));
    look.addComponent<MeshRenderer>().mesh = std::make_shared<const MeshData>(meshes::treat());
    badge.addComponent<ShownWithPanel>().look = &look;
    return badge;
}

// Under the play root with its shadow, so neither shows in the menu.
AgentFork& makeFork(Scene& scene, Transform& containerGame) {
    GameObject& fork = scene.createObject("FORK", &containerGame);
    GameObject& look = scene.createObject("fork_mesh", &fork.transform());
    auto& renderer = look.addComponent<MeshRenderer>();
    renderer.mesh = std::make_shared<const MeshData>(meshes::tableFork());  // tines toward +z: it looks at its mark
    GameObject& shadow = scene.createObject("FORK_SHADOW", &containerGame);
    shadow.addComponent<SpriteRenderer>().sprite = resources().sprite("Sprites/shadow");
    auto& agent = fork.addComponent<AgentFork>();
    agent.shadow = &shadow;
    return agent;
}

struct Ui {
    GameObject* canvas;
    GameObject* panelGAME;
    GameObject* panelMENU;
    Text* textScore;
    Image* darkCover;
    RectTransform* panelContinue;
    std::array<Text*, 3> plusOnes;
    Image* tutorialHand;
    Image* forkMark;
};

using kit::at;
using kit::fill;
using kit::span;

// The play screen: the score at the top, the continue offer (a card in the middle with the
// question and two buttons), the menu's panel (filled by the menu scene) and, last so that it
// lies over everything, the black cover of the fades.
std::vector<kit::Widget> screenTable() {
    const Color cream = kit::kCream;
    auto act = [](void (GameController::*f)()) { return [f] { (GameController::Instance().*f)(); }; };
    auto plusOne = [](const char* name) {
        return kit::Widget{.name = name, .parent = "textScore", .tall = fill(),
                           .caption = kit::Caption{.text = "+1", .size = 38, .color = Color::rgb8(236, 96, 28),
                                                   .bold = true}};
    };
    auto buttonLabel = [](const char* name, const char* parent, const std::string& text) {
        return kit::Widget{.name = name, .parent = parent, .tall = fill(),
                           .caption = kit::Caption{.text = text, .size = 22, .bold = true}};
    };
    return {
        {.name = "panelGAME", .tall = fill()},
        // Outlined in dark brown, so that it reads over the cream tiles as well as the dark wood.
        {.name = "textScore", .parent = "panelGAME", .tall = at({0.5f, 1}, {0, -60}, {200, 60}),
         .wide = at({0, 1}, {120, -50}, {200, 60}),
         .caption = kit::Caption{.text = "0", .size = 48, .bold = true, .outline = Color::rgb8(45, 26, 16, 235),
                                 .outlineWidth = 2.5f}},
        // The "+1"s of a catch ride on the score and rise from it (moved by the effect).
        plusOne("scorePlusOne1"), plusOne("scorePlusOne2"), plusOne("scorePlusOne3"),
        // The tutorial hand and the fork's mark stand at the bottom, above the banner; the
        // effects move them sideways (the hand clear of the bagels, the mark under the fork).
        {.name = "tutorialHand", .parent = "panelGAME", .tall = at({0.5f, 0}, {0, 64}, {96, 96}),
         .picture = kit::Picture{.catchesTaps = false}},
        {.name = "forkMark", .parent = "panelGAME", .tall = at({0.5f, 0}, {0, 39}, {24, 58}),
         .picture = kit::Picture{.color = Color::rgb8(236, 72, 48), .catchesTaps = false}},
        {.name = "panelContinue", .parent = "panelGAME", .tall = at({0.5f, 0.5f}, {0, 0}, {320, 240}),
         .picture = kit::Picture{.color = Color::rgb8(60, 36, 24, 240), .cornerRadius = 18}},
        {.name = "title", .parent = "panelContinue", .tall = span({0, 1}, {1, 1}, {12, -62}, {-12, -16}),
         .caption = kit::Caption{.text = GameTexts::get(GameText::ContinueTitle), .size = 34, .color = cream, .bold = true}},
        {.name = "info", .parent = "panelContinue", .tall = span({0, 1}, {1, 1}, {12, -122}, {-12, -66}),
         .caption = kit::Caption{.text = GameTexts::get(GameText::ContinueInfo), .size = 17,
                                 .color = Color::rgb8(235, 215, 180)}},
        // Accept first, then reject: the bot and the tests rely on that order.
        {.name = "buttonAccept", .parent = "panelContinue", .tall = at({0.5f, 0.5f}, {-76, -72}, {140, 56}),
         .picture = kit::Picture{.color = Color::rgb8(200, 120, 40), .cornerRadius = 14},
         .onClick = act(&GameController::ContinueAccept), .firstFocus = true},
        buttonLabel("buttonAccept/label", "buttonAccept", GameTexts::get(GameText::ContinueAccept)),
        {.name = "buttonReject", .parent = "panelContinue", .tall = at({0.5f, 0.5f}, {76, -72}, {140, 56}),
         .picture = kit::Picture{.color = Color::rgb8(110, 70, 50), .cornerRadius = 14},
         .onClick = act(&GameController::ContinueReject), .back = true},
        buttonLabel("buttonReject/label", "buttonReject", GameTexts::get(GameText::ContinueReject)),
        {.name = "panelMENU", .tall = fill()},
        // While it is shown no control or panel under it can be touched or focused; a touch
        // that would reach none goes to the round (a leap while a run fades in).
        {.name = "darkCover", .tall = fill(), .picture = kit::Picture{.color = Color::black()}},
    };
}

Ui makeUi(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>().stretch();
    const kit::Sheet sheet = kit::build(scene, canvas.transform(), screenTable());
    // The two screens keep clear of the notch and the rounded corners; the cover hides all.
    sheet.object("panelGAME").addComponent<SafeArea>();
    sheet.object("panelMENU").addComponent<SafeArea>();
    sheet.image("darkCover").coversOnlyControls = true;
    return {&canvas,
            &sheet.object("panelGAME"),
            &sheet.object("panelMENU"),
            &sheet.text("textScore"),
            &sheet.image("darkCover"),
            &sheet.rect("panelContinue"),
            {&sheet.text("scorePlusOne1"), &sheet.text("scorePlusOne2"), &sheet.text("scorePlusOne3")},
            &sheet.image("tutorialHand"),
            &sheet.image("forkMark")};
}

SpriteRenderer& makeTutorial(Scene& scene, Transform& containerGame) {
    // Flat on the table in front of the first pair.
    GameObject& o = scene.createObject("tutorial", &containerGame);
    o.transform().setLocalPosition({0, 0.05f, -4});
    o.transform().setLocalEulerAngles({90, 0, 0});
    o.transform().setLocalScale(Vector3(2));
    auto& r = o.addComponent<SpriteRenderer>();
    r.sortingOrder = 10;
    return r;
}

}  // namespace

PlayScene buildPlayScene(Scene& scene, const paths::Folders& folders) {
    scene.createObject("EventManager").addComponent<EventManager>();
    scene.createObject("GameProgress").addComponent<GameProgress>(folders.data);
    scene.createObject("ReplayStore").addComponent<ReplayStore>(folders.data).gameVersion = SIMIT_VERSION;

    GameObject& camera = makeCamera(scene);
    GameObject& badge = makeBadge(scene, camera.transform());
    GameObject& containerGame = scene.createObject("containerGAME");
    GameObject& containerMenu = scene.createObject("containerMENU");
    AgentFork& fork = makeFork(scene, containerGame.transform());
    const Ui ui = makeUi(scene);
    badge.getComponent<ShownWithPanel>()->panel = ui.panelGAME;
    SpriteRenderer& tutorial = makeTutorial(scene, containerGame.transform());

    GameObject& holder = scene.createObject("GameController");
    GameController& gc = holder.addComponent<GameController>();
    gc.cameraMain = camera.getComponent<Camera>();
    gc.templateTable = resources().loadTemplate("Prefabs/table");
    gc.templateKarper = resources().loadTemplate("Prefabs/karper");
    gc.templateGlass = resources().loadTemplate("Prefabs/glass");
    gc.fork = &fork;
    gc.canvasKarper = &badge;
    gc.textScore = ui.textScore;
    gc.tutorialSpriteRenderer = &tutorial;
    gc.darkCover = ui.darkCover;
    gc.containerGAME = &containerGame;
    gc.containerMENU = &containerMenu;
    gc.panelGAME = ui.panelGAME;
    gc.panelMENU = ui.panelMENU;
    gc.panelContinue = ui.panelContinue;

    auto& framing = camera.addComponent<CameraFraming>();
    framing.camera = camera.getComponent<Camera>();
    framing.menuRoot = &containerMenu;
    framing.playArea = ui.panelGAME->getComponent<RectTransform>();
    auto& clearance = ui.canvas->addComponent<BannerClearance>();
    clearance.playPanel = ui.panelGAME->getComponent<RectTransform>();
    clearance.menuPanel = ui.panelMENU->getComponent<RectTransform>();

    RoundFeel& feel = addRoundFeel(scene, {.controller = gc,
                                           .camera = *camera.getComponent<Camera>(),
                                           .playRoot = containerGame,
                                           .badge = badge,
                                           .score = *ui.textScore,
                                           .fork = fork.gameObject(),
                                           .forkShadow = fork.shadow.get(),
                                           .tutorialFrames = &tutorial,
                                           .plusOnes = ui.plusOnes,
                                           .tutorialHand = *ui.tutorialHand,
                                           .forkMark = *ui.forkMark});

    return {&gc, ui.canvas, ui.panelMENU, &containerMenu, &framing, &feel};
}

}  // namespace simit::app

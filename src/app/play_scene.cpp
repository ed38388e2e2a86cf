#include "app/play_scene.h"

#include "app/meshes/meshes.h"
#include "front/game_progress.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "round/agent_fork.h"
#include "round/game_controller.h"
#include "services/event_manager.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

RectTransform& uiObject(Scene& scene, const char* name, Transform& parent) {
    GameObject& o = scene.createObject(name, &parent);
    return o.addComponent<RectTransform>();
}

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
};

Ui makeUi(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>().stretch();

    RectTransform& game = uiObject(scene, "panelGAME", canvas.transform());
    game.stretch();
    RectTransform& score = uiObject(scene, "textScore", game.transform());
    score.anchorMin = score.anchorMax = {0.5f, 1};
    score.offsetMin = {-100, -90};
    score.offsetMax = {100, -30};
    Text& label = score.gameObject().addComponent<Text>();
    label.fontSize = 48;
    label.bold = true;
    label.text = "0";

    // The continue offer: a card in the middle of the screen with the question and two buttons.
    RectTransform& cont = uiObject(scene, "panelContinue", game.transform());
    cont.offsetMin = {-160, -120};
    cont.offsetMax = {160, 120};
    Image& contBack = cont.gameObject().addComponent<Image>();
    contBack.color = Color::rgb8(60, 36, 24, 240);
    contBack.cornerRadius = 18;
    auto text = [&](const char* name, const char* caption, float y0, float y1, float size, Color c, bool bold) {
        RectTransform& r = uiObject(scene, name, cont.transform());
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.offsetMin = {12, y0};
        r.offsetMax = {-12, y1};
        Text& t = r.gameObject().addComponent<Text>();
        t.text = caption;
        t.fontSize = size;
        t.color = c;
        t.bold = bold;
    };
    text("title", GameTexts::get(GameText::ContinueTitle).c_str(), -62, -16, 34, Color::rgb8(250, 240, 215), true);
    text("info", GameTexts::get(GameText::ContinueInfo).c_str(), -122, -66, 17,
         Color::rgb8(235, 215, 180), false);
    auto button = [&](const char* name, const char* caption, float x, Color color, void (GameController::*act)()) {
        RectTransform& r = uiObject(scene, name, cont.transform());
        r.offsetMin = {x - 70, -100};
        r.offsetMax = {x + 70, -44};
        Image& img = r.gameObject().addComponent<Image>();
        img.color = color;
        img.cornerRadius = 14;
        Button& b = r.gameObject().addComponent<Button>();
        b.onClick = [act] { (GameController::Instance().*act)(); };
        b.preferredFocus = act == &GameController::ContinueAccept;
        b.isBack = act == &GameController::ContinueReject;
        RectTransform& t = uiObject(scene, "label", r.transform());
        t.stretch();
        Text& buttonText = t.gameObject().addComponent<Text>();
        buttonText.text = caption;
        buttonText.fontSize = 22;
        buttonText.bold = true;
    };
    // Accept first, then reject: the bot and the tests rely on that order.
    button("buttonAccept", GameTexts::get(GameText::ContinueAccept).c_str(), -76, Color::rgb8(200, 120, 40), &GameController::ContinueAccept);
    button("buttonReject", GameTexts::get(GameText::ContinueReject).c_str(), 76, Color::rgb8(110, 70, 50), &GameController::ContinueReject);

    RectTransform& menu = uiObject(scene, "panelMENU", canvas.transform());
    menu.stretch();

    // Last, so it lies over everything else; while it is shown it holds every touch.
    RectTransform& cover = uiObject(scene, "darkCover", canvas.transform());
    cover.stretch();
    Image& coverImage = cover.gameObject().addComponent<Image>();
    coverImage.color = Color::black();

    return {&canvas, &game.gameObject(), &menu.gameObject(), &label, &coverImage, &cont};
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

PlayScene buildPlayScene(Scene& scene) {
    scene.createObject("EventManager").addComponent<EventManager>();
    scene.createObject("GameProgress").addComponent<GameProgress>();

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

    return {&gc, ui.canvas, ui.panelMENU, &containerMenu};
}

}  // namespace simit::app

#include "app/menu_scene.h"

#include <memory>

#include "app/camera_framing.h"
#include "app/catalogue_templates.h"
#include "app/focus_controls.h"
#include "app/meshes/meshes.h"
#include "app/meshes/skins.h"
#include "app/play_wait.h"
#include "app/replay_card.h"
#include "app/ui_kit.h"
#include "front/menu_controller.h"
#include "front/menu_game_good.h"
#include "front/menu_replays.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "round/game_controller.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

using kit::at;
using kit::fill;
using kit::kCream;
using kit::kGold;
using kit::span;

// The rest of the menu's café palette (cream and gold are the kit's).
const Color kWood = Color::rgb8(92, 56, 34, 230);

kit::Picture sprite(const char* path, Color tint = Color::white()) {
    return {.sprite = path, .color = tint};
}
kit::Picture decoration(const char* path, Color tint = Color::white()) {
    return {.sprite = path, .color = tint, .catchesTaps = false};
}
kit::Caption caption(float size, Color color, bool bold = false) {
    return {.size = size, .color = color, .bold = bold};
}

// One shop tile: frame, background, picture, lock with price, in-use marker.
const std::vector<kit::Widget>& tileTable() {
    static const std::vector<kit::Widget> table{
        {.name = "background", .tall = fill(2, 2, 2, 2),
         .picture = kit::Picture{.color = Color::rgb8(40, 22, 14, 200), .cornerRadius = 9, .catchesTaps = false}},
        {.name = "itemImage", .tall = fill(6, 6, 6, 6), .picture = kit::Picture{.catchesTaps = false}},
        {.name = "areaLock", .tall = fill()},
        {.name = "lock", .parent = "areaLock", .tall = at({0.5f, 0.5f}, {0, 8}, {30, 30}),
         .picture = decoration("Sprites/ui/lock")},
        {.name = "textPrice", .parent = "areaLock", .tall = at({0.5f, 0}, {0, 12}, {80, 20}),
         .caption = caption(14, kGold, true)},
        {.name = "imageSelected", .tall = at({1, 1}, {-12, -12}, {22, 22}), .picture = decoration("Sprites/ui/selected")},
    };
    return table;
}

kit::Caption titleCaption() {
    kit::Caption c = caption(30, kGold, true);
    c.text = GameTexts::get(GameText::Title);
    return c;
}

// The menu, as two areas: the play area (the 3D stage with the round buttons about it) and the
// shop area (scores over the two shop rows). On a tall canvas both are the same middle column,
// the scores at the top and the shop at the bottom; on a wide one they stand side by side, made
// to fit a canvas as short as UiSystem::kSmallestWideHeight above the banner: the small round
// buttons in a row along the top, the scores beside each other over the shop. Every control is
// at least kit::kSmallestControl across in both places.
std::vector<kit::Widget> menuTable() {
    auto menu = [](void (MenuController::*act)()) {
        return [act] { (MenuController::Instance().*act)(); };
    };
    auto replays = [](void (MenuReplays::*act)()) {
        return [act] { (MenuReplays::Instance().*act)(); };
    };
    const kit::Place column = kit::column(400);
    const Vector2 round{kit::kSmallestControl, kit::kSmallestControl};
    return {
        //  name                     tall place                                  wide place
        {.name = "areaPlay", .tall = column, .wide = span({0, 0}, {0.5f, 1})},
        {.name = "areaShop", .tall = column, .wide = span({0.5f, 0}, {1, 1})},

        // The game's name: beside the total on a tall canvas, over the stage right of the round
        // buttons on a wide one.
        {.name = "title", .parent = "areaPlay", .tall = at({0, 1}, {58, -110}, {100, 40}),
         .wide = span({0, 1}, {1, 1}, {266, -72}, {-24, -16}), .caption = titleCaption()},
        // On a wide canvas the scores and the shop stand as one block in the middle of their half,
        // the best and last scores on the left over the shop, the total on the right.
        {.name = "textScoreBest", .parent = "areaShop", .tall = at({0.5f, 1}, {0, -34}, {360, 40}),
         .wide = at({0.5f, 0.5f}, {-90, 122}, {208, 40}), .caption = caption(30, kCream, true)},
        {.name = "textScoreLast", .parent = "areaShop", .tall = at({0.5f, 1}, {0, -70}, {360, 30}),
         .wide = at({0.5f, 0.5f}, {-90, 86}, {208, 30}), .caption = caption(22, kCream)},
        {.name = "total", .parent = "areaShop", .tall = at({0.5f, 1}, {0, -110}, {170, 42}),
         .wide = at({0.5f, 0.5f}, {109, 104}, {170, 42}), .picture = kit::Picture{.color = kWood, .cornerRadius = 21}},
        // The points are counted in treats: the one a catch collects marks them.
        {.name = "coin", .parent = "total", .tall = at({0, 0.5f}, {22, 0}, {34, 34}), .picture = decoration("Sprites/ui/treat")},
        {.name = "textScoreTotal", .parent = "total", .tall = at({0.5f, 0.5f}, {14, 0}, {120, 40}),
         .caption = caption(26, kGold, true)},

        {.name = "shop", .parent = "areaShop", .tall = span({0, 0}, {1, 0}, {6, 10}, {-6, 206}),
         .wide = span({0.5f, 0.5f}, {0.5f, 0.5f}, {-194, -134}, {194, 62}),
         .picture = kit::Picture{.color = Color::rgb8(40, 24, 16, 150), .cornerRadius = 14}},
        {.name = "rowSimits", .parent = "shop", .tall = span({0, 1}, {1, 1}, {10, -90}, {-10, -6})},
        {.name = "rowPlates", .parent = "shop", .tall = span({0, 0}, {1, 0}, {10, 6}, {-10, 90})},

        // Where the play button, the tea glass and the spinning bagel are shown.
        {.name = "stage", .parent = "areaPlay", .tall = span({0, 0}, {1, 1}, {96, 214}, {-96, -138}),
         .wide = span({0, 0}, {1, 1}, {100, 24}, {-24, -76})},

        {.name = "buttonSound", .parent = "areaPlay", .tall = at({1, 1}, {-34, -170}, round),
         .wide = at({0, 1}, {44, -44}, round), .picture = sprite("Sprites/ui/badge"),
         .onClick = menu(&MenuController::ToggleSound)},
        {.name = "buttonRate", .parent = "areaPlay", .tall = at({1, 1}, {-34, -230}, round),
         .wide = at({0, 1}, {106, -44}, round), .picture = sprite("Sprites/button_rate"),
         .onClick = menu(&MenuController::RateGame)},
        {.name = "buttonShare", .parent = "areaPlay", .tall = at({1, 1}, {-34, -290}, round),
         .wide = at({0, 1}, {168, -44}, round), .picture = sprite("Sprites/button_share"),
         .onClick = menu(&MenuController::ShareGame)},
        // The day's table (its counted score under it) and the replays: in the top corners of a tall
        // canvas, on either side of the best score; on a wide one the table under the sound button
        // and the replays at the end of the round buttons' row.
        {.name = "buttonTableOfDay", .parent = "areaPlay", .tall = at({1, 1}, {-34, -44}, round),
         .wide = at({0, 1}, {44, -106}, round), .picture = sprite("Sprites/button_table"),
         .onClick = replays(&MenuReplays::OpenTableOfDay)},
        {.name = "textTableOfDay", .parent = "buttonTableOfDay", .tall = at({0.5f, 0}, {0, -8}, {64, 20}),
         .caption = caption(15, kGold, true)},
        {.name = "buttonReplays", .parent = "areaPlay", .tall = at({0, 1}, {34, -44}, round),
         .wide = at({0, 1}, {230, -44}, round), .picture = sprite("Sprites/button_replays"),
         .onClick = replays(&MenuReplays::OpenReplays)},

        {.name = "panelReward", .parent = "areaPlay", .tall = at({0, 1}, {50, -180}, {84, 84}),
         .wide = at({0, 0}, {50, 72}, {84, 84}), .picture = sprite("Sprites/ui/reward_button"),
         .onClick = menu(&MenuController::PlayRewardVideo)},
        {.name = "textRewardAmount", .parent = "panelReward", .tall = at({0.5f, 0}, {0, -10}, {84, 24}),
         .caption = caption(18, kGold, true)},
        {.name = "containerButtonPexaGames", .parent = "areaPlay", .tall = at({0, 1}, {50, -292}, {70, 70}),
         .wide = at({0, 0}, {50, 176}, {70, 70})},
        {.name = "imageButtonPexaGames", .parent = "containerButtonPexaGames", .tall = fill(),
         .picture = sprite("Sprites/ui/pexa_games"), .onClick = menu(&MenuController::OpenPexaGames)},
    };
}

// A short line telling the player what a share, a rate or a failed save did, on a plate that
// reads on any table; hidden until there is something to tell.
std::vector<kit::Widget> noticeTable() {
    return {
        {.name = "textNotice", .tall = at({0.5f, 0}, {0, 232}, {360, 34}), .wide = at({0.5f, 0}, {0, 30}, {360, 34}),
         .picture = kit::Picture{.color = Color::rgb8(30, 18, 12, 225), .cornerRadius = 12, .catchesTaps = false},
         .caption = caption(16, kCream), .hidden = true},
    };
}

GameObject& meshObject(Scene& scene, const char* name, MeshData mesh, Transform& parent) {
    GameObject& o = scene.createObject(name, &parent);
    o.addComponent<MeshRenderer>().mesh = std::make_shared<const MeshData>(std::move(mesh));
    return o;
}

}  // namespace

void registerMenuTemplates(Resources& resources) {
    // A tap on the tile calls the tile.
    resources.registerTemplate(kTemplateGameGood, [](Scene& s) -> GameObject& {
        GameObject& root = s.createObject("MenuGameGood");
        kit::apply(root.addComponent<RectTransform>(), at({0.5f, 0.5f}, {0, 0}, {80, 80}));
        auto& tile = root.addComponent<MenuGameGood>();
        Image& frame = root.addComponent<Image>();
        frame.color = Color::rgb8(255, 248, 230, 60);
        frame.cornerRadius = 10;
        Ref<MenuGameGood> self(&tile);
        root.addComponent<Button>().onClick = [self] {
            if (MenuGameGood* t = self.get()) t->ItemTapped();
        };
        const kit::Sheet sheet = kit::build(s, root.transform(), tileTable());
        tile.background = &sheet.image("background");
        tile.itemImage = &sheet.image("itemImage");
        tile.textPrice = &sheet.text("textPrice");
        tile.areaLock = &sheet.object("areaLock");
        tile.imageSelected = &sheet.image("imageSelected");
        return root;
    });
}

MenuController& buildMenuScene(Scene& scene, const PlayScene& play, meshes::Detail detail) {
    GameObject& panelObject = *play.panelMENU;
    const kit::Sheet sheet = kit::build(scene, panelObject.transform(), menuTable());

    // The other-games panel over the menu.
    // Inside the menu panel, so it too stands above the banner.
    auto& pexaPanel = buildCatalogueListPanel(scene, panelObject.transform(), resources());

    // The menu's 3D objects, in front of the menu camera at (0, 0, -10) looking along +z.
    Transform& menuRoot = play.containerMENU->transform();
    GameObject& playButton = meshObject(scene, "playButton", meshes::playButton(), menuRoot);
    playButton.transform().setPosition({0, -1.0f, 0});
    playButton.transform().setRotation(eulerDegrees(180, 0, 0));  // its face toward the camera, pointing right
    playButton.transform().setLocalScale(Vector3(0.95f));
    playButton.addComponent<SphereCollider>().radius = 1.2f;

    GameObject& glass = scene.createObject("cayBardagi", &menuRoot);
    glass.transform().setPosition({2.0f, -1.9f, 1});
    meshObject(scene, "glass", meshes::teaGlass(detail), glass.transform())
        .getComponent<MeshRenderer>()
        ->material.transparent = true;
    meshObject(scene, "tea", meshes::teaInGlass(detail), glass.transform());
    meshObject(scene, "plate", meshes::plate(meshes::PlateSkin{}, detail), glass.transform());
    glass.transform().setLocalScale(Vector3(0.7f));

    // The spinning object stands upright and spins about the vertical; the bagel inside it is tilted.
    GameObject& simit = scene.createObject("rotatingSimit", &menuRoot);
    simit.transform().setPosition({0, 1.95f, 0});
    meshObject(scene, "bagel", meshes::bagel(meshes::kBagelSkins[0], detail), simit.transform())
        .transform()
        .setLocalRotation(eulerDegrees(-60, 0, 0));
    simit.transform().setLocalScale(Vector3(1.15f));

    // The controller sits on the menu panel, whose rectangle it lifts above the banner.
    MenuController& menu = panelObject.addComponent<MenuController>();
    menu.itemRows = {&sheet.rect("rowSimits"), &sheet.rect("rowPlates")};
    for (const char* row : {"rowSimits", "rowPlates"})
        sheet.object(row).addComponent<LayoutGroup>().spacing = 10;
    menu.templateGameGood = resources().loadTemplate(kTemplateGameGood);
    menu.textScoreLast = &sheet.text("textScoreLast");
    menu.textScoreBest = &sheet.text("textScoreBest");
    // On one line each, inside the narrower boxes of the wide block too.
    for (Text* score : {menu.textScoreLast.get(), menu.textScoreBest.get()}) {
        score->wrap = false;
        score->shrinkToFit = true;
    }
    menu.textScoreTotal = &sheet.text("textScoreTotal");
    // Up to the ten digits of the largest total, on one line inside its plate.
    menu.textScoreTotal->wrap = false;
    menu.textScoreTotal->shrinkToFit = true;
    menu.rotatingSimit = &simit;
    menu.panelPexaGameList = &pexaPanel;
    menu.containerButtonPexaGames = &sheet.object("containerButtonPexaGames");
    menu.imageButtonPexaGames = &sheet.image("imageButtonPexaGames");
    menu.playButton = &playButton;
    menu.cayBardagi = &glass;
    menu.buttonSound = &sheet.image("buttonSound");
    menu.panelReward = &sheet.object("panelReward");
    menu.textRewardAmount = &sheet.text("textRewardAmount");
    menu.imageRewardButton = &sheet.image("panelReward");
    if (GameController* gc = play.controller.get()) gc->menu = menu.screen();
    // Keys and pads reach the 3D play button through a focus-only button over it.
    buildWorldObjectButton(scene, panelObject.transform(), playButton, 1.2f, [] { MenuController::Instance().StartTheGame(); });
    buildPlayWait(scene, panelObject.transform(), playButton);
    // The day's table and replays: their card over every menu control, the other-games panel and
    // the play button's focus-only button (so that no key reaches the play button under it).
    MenuReplays& replays = panelObject.addComponent<MenuReplays>();
    replays.textTableOfDay = &sheet.text("textTableOfDay");
    buildReplayCard(scene, panelObject.transform(), replays);
    // After the panels and the card, so that it shows over them all.
    const kit::Sheet notices = kit::build(scene, panelObject.transform(), noticeTable());
    menu.textNotice = &notices.text("textNotice");
    menu.textNotice->shrinkToFit = true;  // an address that could not be opened fits the plate's width
    if (CameraFraming* framing = play.framing.get()) framing->menuStage = &sheet.rect("stage");
    return menu;
}

}  // namespace simit::app

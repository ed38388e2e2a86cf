#include "app/menu_scene.h"

#include <memory>

#include "app/catalogue_templates.h"
#include "app/focus_controls.h"
#include "app/meshes/meshes.h"
#include "app/meshes/skins.h"
#include "front/menu_controller.h"
#include "front/menu_game_good.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace simit::app {

namespace {

// Warm café palette.
const Color kCream = Color::rgb8(250, 240, 215);
const Color kTea = Color::rgb8(150, 45, 20);
const Color kWood = Color::rgb8(92, 56, 34, 230);
const Color kGold = Color::rgb8(240, 190, 80);

RectTransform& ui(Scene& scene, const char* name, Transform& parent) {
    return scene.createObject(name, &parent).addComponent<RectTransform>();
}

// A rectangle anchored at a point of its parent (fractions), sized in canvas units.
RectTransform& placed(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 centre, Vector2 size) {
    RectTransform& r = ui(scene, name, parent);
    r.anchorMin = r.anchorMax = anchor;
    r.offsetMin = centre - size * 0.5f;
    r.offsetMax = centre + size * 0.5f;
    return r;
}

Text& label(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 centre, Vector2 size,
            float fontSize, Color color, bool bold = false) {
    RectTransform& r = placed(scene, name, parent, anchor, centre, size);
    Text& t = r.gameObject().addComponent<Text>();
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return t;
}

Image& image(GameObject& o, const char* sprite, Color color = Color::white()) {
    Image& img = o.addComponent<Image>();
    if (sprite) img.sprite = resources().sprite(sprite);
    img.color = color;
    img.preserveAspect = sprite != nullptr;
    return img;
}

template <typename F>
Button& button(GameObject& o, F action) {
    Button& b = o.addComponent<Button>();
    b.onClick = action;
    return b;
}

GameObject& meshObject(Scene& scene, const char* name, MeshData mesh, Transform& parent) {
    GameObject& o = scene.createObject(name, &parent);
    o.addComponent<MeshRenderer>().mesh = std::make_shared<const MeshData>(std::move(mesh));
    return o;
}

}  // namespace

void registerMenuTemplates(Resources& resources) {
    // One shop tile: background, picture, lock with price, in-use marker; a tap calls the tile.
    resources.registerTemplate(kTemplateGameGood, [](Scene& s) -> GameObject& {
        GameObject& root = s.createObject("MenuGameGood");
        RectTransform& rt = root.addComponent<RectTransform>();
        rt.offsetMin = {-40, -40};
        rt.offsetMax = {40, 40};
        auto& tile = root.addComponent<MenuGameGood>();
        Image& frame = image(root, nullptr, Color::rgb8(255, 248, 230, 60));
        frame.cornerRadius = 10;
        Ref<MenuGameGood> self(&tile);
        button(root, [self] {
            if (MenuGameGood* t = self.get()) t->ItemTapped();
        });

        RectTransform& bg = ui(s, "background", root.transform());
        bg.stretch(2, 2, 2, 2);
        Image& bgImage = image(bg.gameObject(), nullptr, Color::rgb8(40, 22, 14, 200));
        bgImage.cornerRadius = 9;
        bgImage.raycastTarget = false;

        RectTransform& pic = ui(s, "itemImage", root.transform());
        pic.stretch(6, 6, 6, 6);
        Image& picImage = image(pic.gameObject(), nullptr);
        picImage.preserveAspect = true;
        picImage.raycastTarget = false;

        RectTransform& lock = ui(s, "areaLock", root.transform());
        lock.stretch();
        RectTransform& lockIcon = placed(s, "lock", lock.transform(), {0.5f, 0.5f}, {0, 8}, {30, 30});
        image(lockIcon.gameObject(), "Sprites/ui/lock").raycastTarget = false;
        Text& price = label(s, "textPrice", lock.transform(), {0.5f, 0}, {0, 12}, {80, 20}, 14, kGold, true);

        RectTransform& sel = placed(s, "imageSelected", root.transform(), {1, 1}, {-12, -12}, {22, 22});
        Image& selImage = image(sel.gameObject(), "Sprites/ui/selected");
        selImage.raycastTarget = false;

        tile.background = &bgImage;
        tile.itemImage = &picImage;
        tile.textPrice = &price;
        tile.areaLock = &lock.gameObject();
        tile.imageSelected = &selImage;
        return root;
    });
}

MenuController& buildMenuScene(Scene& scene, const PlayScene& play) {
    GameObject& panelObject = *play.panelMENU;
    Transform& panel = panelObject.transform();

    // Scores at the top.
    Text& best = label(scene, "textScoreBest", panel, {0.5f, 1}, {0, -40}, {360, 40}, 30, kCream, true);
    Text& last = label(scene, "textScoreLast", panel, {0.5f, 1}, {0, -78}, {360, 32}, 22, kCream);
    RectTransform& totalBox = placed(scene, "total", panel, {0.5f, 1}, {0, -122}, {170, 42});
    image(totalBox.gameObject(), nullptr, kWood).cornerRadius = 21;
    RectTransform& coin = placed(scene, "coin", totalBox.transform(), {0, 0.5f}, {22, 0}, {34, 34});
    image(coin.gameObject(), "Sprites/ui/badge").raycastTarget = false;
    Text& total = label(scene, "textScoreTotal", totalBox.transform(), {0.5f, 0.5f}, {14, 0}, {120, 40}, 26, kGold, true);

    // Round buttons down the right side: sound, rate, share; reward and other games on the left.
    auto roundButton = [&](const char* name, Vector2 centre, const char* sprite, Color tint) -> GameObject& {
        RectTransform& r = placed(scene, name, panel, {1, 1}, centre, {54, 54});
        Image& back = image(r.gameObject(), "Sprites/ui/badge", kWood);
        back.preserveAspect = true;
        if (sprite) {
            RectTransform& icon = placed(scene, "icon", r.transform(), {0.5f, 0.5f}, {0, 0}, {34, 34});
            image(icon.gameObject(), sprite, tint).raycastTarget = false;
        }
        return r.gameObject();
    };
    GameObject& soundButton = roundButton("buttonSound", {-40, -200}, nullptr, kCream);
    Image& soundImage = *soundButton.getComponent<Image>();
    soundImage.color = Color::white();
    GameObject& rate = roundButton("buttonRate", {-40, -262}, "Sprites/ui/selected", kGold);
    GameObject& share = roundButton("buttonShare", {-40, -324}, "Sprites/ui/play", kCream);

    RectTransform& reward = placed(scene, "panelReward", panel, {0, 1}, {56, -210}, {84, 84});
    Image& rewardImage = image(reward.gameObject(), "Sprites/ui/reward_button");
    Text& rewardAmount =
        label(scene, "textRewardAmount", reward.transform(), {0.5f, 0}, {0, -10}, {84, 24}, 18, kGold, true);

    RectTransform& pexa = placed(scene, "containerButtonPexaGames", panel, {0, 1}, {56, -304}, {70, 70});
    RectTransform& pexaImageRect = ui(scene, "imageButtonPexaGames", pexa.transform());
    pexaImageRect.stretch();
    Image& pexaImage = image(pexaImageRect.gameObject(), "Sprites/ui/pexa_games");

    // The shop: bagels, then plates, along the bottom (above the banner).
    auto row = [&](const char* name, float y) -> RectTransform& {
        RectTransform& r = ui(scene, name, panel);
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 0};
        r.offsetMin = {16, y};
        r.offsetMax = {-16, y + 84};
        LayoutGroup& lg = r.gameObject().addComponent<LayoutGroup>();
        lg.spacing = 10;
        return r;
    };
    RectTransform& shopBack = ui(scene, "shop", panel);
    shopBack.anchorMin = {0, 0};
    shopBack.anchorMax = {1, 0};
    shopBack.offsetMin = {6, 10};
    shopBack.offsetMax = {-6, 206};
    image(shopBack.gameObject(), nullptr, Color::rgb8(40, 24, 16, 150)).cornerRadius = 14;
    RectTransform& rowPlates = row("rowPlates", 16);
    RectTransform& rowSimits = row("rowSimits", 112);

    // The other-games panel over the menu.
    // Inside the menu panel, so it too stands above the banner.
    auto& pexaPanel = buildCatalogueListPanel(scene, panel, resources());
    // Over the panel too: what a share, a rate or a failed save did, on a plate that reads on any table.
    RectTransform& noticeRect = placed(scene, "textNotice", panel, {0.5f, 0}, {0, 232}, {360, 34});
    Image& noticePlate = image(noticeRect.gameObject(), nullptr, Color::rgb8(30, 18, 12, 225));
    noticePlate.cornerRadius = 12;
    noticePlate.raycastTarget = false;
    Text& notice = noticeRect.gameObject().addComponent<Text>();
    notice.fontSize = 16;
    notice.color = kCream;

    // The menu's 3D objects, in front of the menu camera at (0, 0, -10) looking along +z.
    Transform& menuRoot = play.containerMENU->transform();
    GameObject& playButton = meshObject(scene, "playButton", meshes::playButton(), menuRoot);
    playButton.transform().setPosition({0, -1.0f, 0});
    playButton.transform().setRotation(eulerDegrees(180, 0, 0));  // its face toward the camera, pointing right
    playButton.transform().setLocalScale(Vector3(0.95f));
    playButton.addComponent<SphereCollider>().radius = 1.2f;

    GameObject& glass = scene.createObject("cayBardagi", &menuRoot);
    glass.transform().setPosition({2.0f, -1.9f, 1});
    meshObject(scene, "glass", meshes::teaGlass(), glass.transform())
        .getComponent<MeshRenderer>()
        ->material.transparent = true;
    meshObject(scene, "tea", meshes::teaInGlass(), glass.transform());
    meshObject(scene, "plate", meshes::plate(meshes::PlateSkin{}), glass.transform());
    glass.transform().setLocalScale(Vector3(0.7f));

    // The spinning object stands upright and spins about the vertical; the bagel inside it is tilted.
    GameObject& simit = scene.createObject("rotatingSimit", &menuRoot);
    simit.transform().setPosition({0, 1.95f, 0});
    meshObject(scene, "bagel", meshes::bagel(meshes::kBagelSkins[0]), simit.transform())
        .transform()
        .setLocalRotation(eulerDegrees(-60, 0, 0));
    simit.transform().setLocalScale(Vector3(1.15f));

    // The controller sits on the menu panel, whose rectangle it lifts above the banner.
    MenuController& menu = panelObject.addComponent<MenuController>();
    menu.itemRows = {&rowSimits, &rowPlates};
    menu.templateGameGood = resources().loadTemplate(kTemplateGameGood);
    menu.textScoreLast = &last;
    menu.textScoreBest = &best;
    menu.textScoreTotal = &total;
    menu.rotatingSimit = &simit;
    menu.panelPexaGameList = &pexaPanel;
    menu.containerButtonPexaGames = &pexa.gameObject();
    menu.imageButtonPexaGames = &pexaImage;
    menu.playButton = &playButton;
    menu.cayBardagi = &glass;
    menu.buttonSound = &soundImage;
    menu.panelReward = &reward.gameObject();
    menu.textRewardAmount = &rewardAmount;
    menu.imageRewardButton = &rewardImage;
    menu.textNotice = &notice;

    Ref<MenuController> m(&menu);
    button(soundButton, [m] { if (m) m->ToggleSound(); });
    button(rate, [m] { if (m) m->RateGame(); });
    button(share, [m] { if (m) m->ShareGame(); });
    button(reward.gameObject(), [m] { if (m) m->PlayRewardVideo(); });
    button(pexaImageRect.gameObject(), [m] { if (m) m->OpenPexaGames(); });
    // Keys and pads reach the 3D play button through a focus-only button over it.
    buildWorldObjectButton(scene, panel, playButton, 1.2f, [m] { if (m) m->StartTheGame(); });
    return menu;
}

}  // namespace simit::app

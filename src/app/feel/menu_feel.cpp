/*
 * Each frame moves the play button on its breathing clock, brings the bagel's mesh in line with
 * the selected good, compares the tiles' bought flags with the last ones seen, and steps a running
 * celebration. A flag that turns true starts a celebration on that tile, using the images made
 * once in build. addMenuFeel hands over the references before the first frame, because
 * onFirstFrame reads the button's resting scale and the bagel's starting mesh through them.
 */
#include "app/feel/menu_feel.h"

#include <algorithm>
#include <cmath>

#include "app/meshes/meshes.h"
#include "front/menu_controller.h"
#include "front/menu_game_good.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/portable_math.h"
#include "platform/transform.h"
#include "progress/game_progress.h"

namespace simit::app {

namespace {
constexpr float kBreath_s = 1.4f;   // one in-and-out of the play button
constexpr float kBreathDepth = 0.05f;
constexpr float kFlight = 70;       // canvas units a celebration piece flies
const Color kSesame = Color::rgb8(255, 226, 150);

// "Prefabs/simitA" .. "Prefabs/simitD" -> 0 .. 3.
int skinIndex(const std::string& templatePath) {
    // back() on an empty string is undefined, so that case leaves early with skin 0. Only the last
    // character counts, and one outside the skin range also gives 0. The bound is the size of
    // kBagelSkins while skinMeshes_ has four slots, so the two must change together.
    if (templatePath.empty()) return 0;
    const int i = templatePath.back() - 'A';
    return i >= 0 && i < static_cast<int>(meshes::kBagelSkins.size()) ? i : 0;
}
}  // namespace

void MenuFeel::build(Scene& scene, Transform& layer) {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        GameObject& o = scene.createObject("celebrationPiece", &layer);
        RectTransform& r = o.addComponent<RectTransform>();
        // With both anchors on one point the offsets are plain coordinates from the parent's
        // corner, the form stepCelebration writes.
        r.anchorMin = r.anchorMax = {0, 0};
        Image& img = o.addComponent<Image>();
        img.color = kSesame;
        img.cornerRadius = 4;
        // The layer lies over the shop, so a piece that took raycasts could swallow a tap meant
        // for a tile.
        img.raycastTarget = false;
        img.enabled = false;
        // Spreads the directions evenly round a circle: of the 14 pieces, number 0 flies right and
        // number 7, at half a turn, flies left.
        const float a = 2 * kPi * static_cast<float>(i) / kPieces;
        pieces_[i] = {&img, {portable::cos(a), portable::sin(a)}};
    }
}

// Swings between 0.95 and 1.05, with the peak a quarter of the way through, at 0.35 s.
float MenuFeel::playPulse() const { return 1 + kBreathDepth * portable::sin(2 * kPi * clock_s_ / kBreath_s); }

void MenuFeel::onFirstFrame() {
    // Taken once, before onFrame starts writing the scale: a pulse applied to the current scale
    // would multiply up frame after frame.
    if (GameObject* b = playButton.get()) playScale_ = b->transform().localScale();
    if (const MeshRenderer* r = bagel.get()) skinMeshes_[0] = r->mesh;  // the menu is built with the first skin
}

void MenuFeel::onFrame() {
    const float dt = engine().time().deltaTime;
    // Wrapping at one full breath keeps the float small, and the sine has the same value on both
    // sides of the wrap, so the button doesn't jump.
    clock_s_ = std::fmod(clock_s_ + dt, kBreath_s);
    if (GameObject* b = playButton.get()) b->transform().setLocalScale(playScale_ * playPulse());
    showSelectedSkin();
    watchPurchases();
    stepCelebration(dt);
}

void MenuFeel::showSelectedSkin() {
    MeshRenderer* r = bagel.get();
    const GoodPtr& selected = GameProgress::Instance().data.selectedSimit;
    if (!r || !selected) return;
    const int skin = skinIndex(selected->templatePath);
    // A bagel without a mesh gets one even when the index hasn't changed.
    if (skin == shownSkin_ && r->mesh) return;
    auto& mesh = skinMeshes_[static_cast<std::size_t>(skin)];
    // Each skin's mesh is built at most once; later selections only swap the shared pointer.
    if (!mesh) mesh = std::make_shared<const MeshData>(meshes::bagel(meshes::kBagelSkins[static_cast<std::size_t>(skin)]));
    r->mesh = mesh;
    shownSkin_ = skin;
}

void MenuFeel::watchPurchases() {
    const MenuController* m = menu.get();
    if (!m) return;
    // A new tile count only records what is owned now and returns, so skins bought earlier set off
    // no celebration when the menu opens.
    if (bought_.size() != m->gameGoods.size()) {  // the tiles are made at the menu's first frame
        bought_.assign(m->gameGoods.size(), false);
        for (std::size_t i = 0; i < m->gameGoods.size(); ++i)
            if (const MenuGameGood* g = m->gameGoods[i].get(); g && g->data) bought_[i] = g->data->isBought;
        return;
    }
    for (std::size_t i = 0; i < m->gameGoods.size(); ++i) {
        MenuGameGood* g = m->gameGoods[i].get();
        if (!g || !g->data) continue;
        const bool now = g->data->isBought;
        if (now && !bought_[i]) celebrate(*g);
        // Stored after the comparison, so one purchase is seen as a change in a single frame only.
        bought_[i] = now;
    }
}

void MenuFeel::celebrate(MenuGameGood& tile) {
    tile_ = &tile;
    celebration_.start();
    for (Piece& p : pieces_)
        if (Image* img = p.image.get()) img->enabled = true;
    // A step of zero places the pieces round the new tile without using up time; onFrame adds this
    // frame's dt right afterwards.
    stepCelebration(0);
}

void MenuFeel::stepCelebration(float dt) {
    // Tested before the step, so the frame in which the time runs out still gets through to put
    // the tile back to scale 1 and hide the pieces.
    if (celebration_.done()) return;
    celebration_.step(dt);
    MenuGameGood* tile = tile_.get();
    const RectTransform* rt = tile ? tile->gameObject().getComponent<RectTransform>() : nullptr;
    const bool over = celebration_.done() || !rt;
    const float k = celebration_.progress();
    // The bump is half a sine wave squeezed into the first 40% of k: 1.18 at k = 0.2, back to 1 at
    // k = 0.4, while the pieces fly on.
    if (tile) {
        // The tile pops up and settles.
        const float bump = over ? 0 : portable::sin(std::min(k * 2.5f, 1.0f) * kPi) * 0.18f;
        tile->transform().setLocalScale(Vector3(1 + bump, 1 + bump, 1));
    }
    for (Piece& p : pieces_) {
        Image* img = p.image.get();
        if (!img) continue;
        img->enabled = !over;
        if (over) continue;
        const Transform* parent = img->transform().parent();
        const RectTransform* pr = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
        // The tile's rect and the layer's rect share one space, so taking off the layer's corner
        // gives the coordinates the anchors expect.
        const Vector2 origin = pr ? Vector2{pr->rect().x, pr->rect().y} : Vector2{0, 0};
        const float out = kFlight * celebration_.rising(Ease::OutQuad);
        // Round a tile 100 units wide the ring starts 35 units from the centre and flies up to 70
        // further.
        const Vector2 c = rt->rect().center() + p.direction * (rt->rect().width * 0.35f + out) - origin;
        const float size = 9 * (1 - 0.5f * k);
        if (auto* r = img->gameObject().getComponent<RectTransform>()) {
            r->offsetMin = c - Vector2{size, size * 0.6f};
            r->offsetMax = c + Vector2{size, size * 0.6f};
        }
        img->color.a = celebration_.fading(Ease::InQuad);
    }
}

MenuFeel& addMenuFeel(Scene& scene, MenuController& menu, GameObject& menuPanel) {
    GameObject& layer = scene.createObject("menuFeel", &menuPanel.transform());
    layer.addComponent<RectTransform>().stretch();
    MenuFeel& feel = layer.addComponent<MenuFeel>();
    feel.menu = &menu;
    feel.playButton = menu.playButton;
    if (GameObject* spinning = menu.rotatingSimit.get())
        for (Transform* child : spinning->transform().children())
            if (auto* r = child->gameObject().getComponent<MeshRenderer>()) feel.bagel = r;
    feel.build(scene, layer.transform());
    return feel;
}

}  // namespace simit::app

// The menu's feel: the spinning bagel wears the selected skin (its mesh is
// swapped when the selection changes), buying a skin sets off a short
// celebration on its tile (the tile pops and a ring of sesame flies out), and
// the 3D play button breathes gently so it reads as the thing to press. The
// meshes of skins are made when first shown; the celebration's pieces are a
// fixed pool. Main thread.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/envelope.h"
#include "platform/mesh.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

class MenuController;
class MenuGameGood;

namespace simit::app {

class MenuFeel : public Component {
public:
    static constexpr int kPieces = 14;
    static constexpr float kCelebration_s = 0.7f;

    Ref<MenuController> menu;
    Ref<MeshRenderer> bagel;  // the spinning bagel's mesh
    Ref<GameObject> playButton;

    void build(Scene& scene, Transform& layer);
    // The tile celebrating now, or none (tests).
    const MenuGameGood* celebrating() const { return celebration_.done() ? nullptr : tile_.get(); }
    int shownSkin() const { return shownSkin_; }
    float playPulse() const;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void showSelectedSkin();
    void watchPurchases();
    void celebrate(MenuGameGood& tile);
    void stepCelebration(float dt);

    std::array<std::shared_ptr<const MeshData>, 4> skinMeshes_{};
    int shownSkin_ = 0;
    Vector3 playScale_{1, 1, 1};
    float clock_s_ = 0;
    std::vector<bool> bought_;  // sized once, to the tiles
    struct Piece {
        Ref<Image> image;
        Vector2 direction{0, 0};
    };
    std::array<Piece, kPieces> pieces_{};
    Ref<MenuGameGood> tile_;
    Envelope celebration_{kCelebration_s};
};

// The menu's feel on its own object under the menu panel (so it runs while the menu shows),
// its pieces drawn over the shop.
MenuFeel& addMenuFeel(Scene& scene, MenuController& menu, GameObject& menuPanel);

}  // namespace simit::app

/*
 * Each step copies the controller's current frame to a canvas image, then decides whether and
 * where to show it. The bagels and the treat are projected to canvas discs, and up to three slots
 * are tested against them. The image's alpha eases towards shown or hidden, except that it drops
 * to zero at once when no slot will do.
 */
#include "app/feel/tutorial_hand.h"

#include <algorithm>

#include "platform/envelope.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"

namespace simit::app {

namespace {
constexpr float kBagelRadius = 1.6f;  // world units, with the waiting bagel's larger scale
constexpr float kTreatRadius = 0.8f;
constexpr float kMargin = 8;  // canvas units kept between the hand and what it must not cover

bool overlaps(const Rect& r, Vector3 disc) {
    // Clamping finds the rectangle's point nearest the disc's centre; a centre inside the
    // rectangle is its own nearest point, so the distance is 0. A disc of radius 20 needs 28 units
    // with the margin: 27 overlaps, 28 is clear.
    const float cx = std::clamp(disc.x, r.x, r.x + r.width), cy = std::clamp(disc.y, r.y, r.y + r.height);
    const float dx = disc.x - cx, dy = disc.y - cy;
    return dx * dx + dy * dy < (disc.z + kMargin) * (disc.z + kMargin);
}
}  // namespace

void TutorialHand::attach(Image& hand, Ref<SpriteRenderer> frames, Ref<Camera> camera) {
    frames_ = frames;
    camera_ = camera;
    if (SpriteRenderer* f = frames.get()) f->enabled = false;  // the overlay shows its frames instead
    hand.preserveAspect = true;
    hand.enabled = false;
    hand_ = &hand;
}

bool TutorialHand::shown() const {
    const Image* h = hand_.get();
    return h && h->enabled && h->color.a > 0;
}

Rect TutorialHand::area() const {
    const Image* h = hand_.get();
    const RectTransform* r = h ? h->gameObject().getComponent<RectTransform>() : nullptr;
    return r ? r->rect() : Rect{};
}

int TutorialHand::coveredDiscs(const GameController& gc, const Screen& screen, std::array<Vector3, 3>& out) const {
    const Vector2 screenPixels = screen.size();
    const Camera* cam = camera_.get();
    if (!cam) return 0;
    int n = 0;
    auto add = [&](Vector3 world, float radius) {
        const Vector3 c = cam->worldToScreenPoint(world, screenPixels);
        // A point behind the camera has no meaningful place on the canvas, so it adds no disc.
        if (c.z <= 0) return;
        // The radius is found by projecting a second point, one radius to the camera's right, so
        // it shrinks with distance as the object does on screen.
        const Vector3 e = cam->worldToScreenPoint(world + cam->transform().right() * radius, screenPixels);
        const Vector2 cc = UiSystem::screenToCanvas({c.x, c.y}, screen);
        const Vector2 ec = UiSystem::screenToCanvas({e.x, e.y}, screen);
        out[static_cast<std::size_t>(n++)] = {cc.x, cc.y, glm::distance(cc, ec)};
    };
    for (const AgentSimit* s : {gc.simitActive(), gc.simitInactive()})
        if (s) add(s->transform().position(), kBagelRadius);
    // Treats are looked for among the active bagel's siblings. The bagels take at most two of the
    // three entries, and the n < 3 test keeps further treats from writing past the array. One
    // already due for destruction must not push the hand aside.
    if (const AgentSimit* a = gc.simitActive())
        if (const Transform* root = a->transform().parent())
            for (const Transform* child : root->children())
                if (n < 3 && child->gameObject().tag() == "Karper" && !child->gameObject().isPendingDestroy())
                    add(child->position(), kTreatRadius);
    return n;
}

void TutorialHand::step(float dt, const GameController& gc, const Screen& screen) {
    Image* hand = hand_.get();
    if (!hand) return;
    const SpriteRenderer* frames = frames_.get();
    if (frames) hand->sprite = frames->sprite;
    using State = GameController::GameState;
    bool want = wanted_ && gc.gameState == State::Swinging && gc.gameData.SCORE == 0 && hand->sprite;

    RectTransform* r = hand->gameObject().getComponent<RectTransform>();
    // Goes on while the hand fades out, so a fading hand is still kept off the bagels and the
    // treat.
    if ((want || alpha_ > 0) && r && screen.width > 0) {
        std::array<Vector3, 3> discs{};
        const int n = coveredDiscs(gc, screen, discs);
        auto clear = [&](const Rect& slot) {
            for (int i = 0; i < n; ++i)
                if (overlaps(slot, discs[static_cast<std::size_t>(i)])) return false;
            return true;
        };
        // Where its table puts it (on the play panel, which stands on the banner), without this
        // step's move; then the middle first, then either side.
        Transform& t = r->transform();
        const Vector3 moved = t.localPosition();
        // The rect already includes the current side step, so that is taken off first; otherwise
        // the steps would add up from frame to frame. With the hand moved by 120 and its rect at x
        // = 300, home is at 180.
        const Rect home{r->rect().x - moved.x, r->rect().y - moved.y, r->rect().width, r->rect().height};
        bool placed = false;
        // The search starts from the middle every step, so a wanted hand at the side goes back
        // there as soon as the middle is clear.
        for (float dx : {0.0f, -kSideStep, kSideStep}) {
            const Rect slot{home.x + dx, home.y, home.width, home.height};
            const bool current = std::abs(moved.x - dx) < 0.5f;
            // A hand that is fading out may only stay where it is, not jump to another slot. The
            // half unit of tolerance avoids comparing floats for equality.
            if ((!want && !current) || !clear(slot)) continue;
            t.setLocalPosition({dx, 0, 0});
            placed = true;
            break;
        }
        // Nowhere free: hide at once rather than cover what the player watches.
        if (!placed) {
            alpha_ = 0;
            // Cleared as well, or the line below would start raising the alpha again in this same
            // step.
            want = false;
        }
    }
    // A full fade takes 0.2 s, so a frame of 0.05 s may change the alpha by 0.25.
    alpha_ = approach(alpha_, want ? 1.0f : 0.0f, dt / 0.2f);
    hand->color.a = alpha_;
    hand->enabled = alpha_ > 0;
}

}  // namespace simit::app

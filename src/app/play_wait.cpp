/*
 * Holds back the start of a run while resources are still arriving, and shows their progress as a
 * ring of dots around the play button. The menu controller's holdStart hook leads to
 * PlayWait::holdStart, which turns a start into a wait; onFrame then polls until nothing is
 * pending, hides the ring and starts the game itself.
 */
#include "app/play_wait.h"

#include <cmath>
#include <numbers>

#include "app/focus_controls.h"
#include "front/menu_controller.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace simit::app {

namespace {
constexpr int kDots = 24;
constexpr float kDot = 9;  // canvas units
const Color kLit = Color::rgb8(224, 163, 59);            // the page's loading bar
const Color kUnlit{0.98f, 0.91f, 0.80f, 0.28f};           // the cream of the menu's texts, faint
}  // namespace

// True means the start is held. Asking again during a wait only refreshes the ring, and the log
// line is written once per wait.
bool PlayWait::holdStart() {
    if (resources().pendingCount() == 0) return false;
    if (!waiting_) log::info("Play waits for the files a run needs ({} still coming)", resources().pendingCount());
    waiting_ = true;
    showFill(resources().arrivalProgress());
    return true;
}

void PlayWait::showFill(float fraction) {
    // Rounded to the nearest dot: 0.5 lights 12 of 24, while 0.98 gives 23.52 and lights all 24,
    // so a full ring can still be waiting.
    const int lit = static_cast<int>(std::lround(fraction * kDots));
    for (int i = 0; i < static_cast<int>(dots.size()); ++i)
        if (Image* d = dots[static_cast<std::size_t>(i)].get()) d->color = i < lit ? kLit : kUnlit;
}

void PlayWait::onFrame() {
    if (!waiting_) return;
    if (resources().pendingCount() > 0) {
        showFill(resources().arrivalProgress());
        return;
    }
    // Cleared before StartTheGame, so that a start held again within that call keeps its new wait.
    waiting_ = false;
    for (const Ref<Image>& d : dots)
        if (Image* i = d.get()) i->color = Color::clear();
    MenuController::Instance().StartTheGame();
}

PlayWait& buildPlayWait(Scene& scene, Transform& parent, GameObject& playButton) {
    GameObject& host = scene.createObject("playWait", &parent);
    PlayWait& wait = host.addComponent<PlayWait>();
    GameObject& ring = scene.createObject("playWaitRing", &parent);
    ring.addComponent<RectTransform>();
    auto& follow = ring.addComponent<OverWorldObject>();
    follow.target = &playButton;
    follow.worldRadius = 1.35f;
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top: dot 0 is anchored at (0.5, 1), dot 6 at (1, 0.5). The dots are
        // stored in this order, which is the order showFill lights them.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDots;
        auto& rt = scene.createObject("dot", &ring.transform()).addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)};
        rt.offsetMin = Vector2(-kDot / 2);
        rt.offsetMax = Vector2(kDot / 2);
        Image& dot = rt.gameObject().addComponent<Image>();
        dot.cornerRadius = kDot / 2;
        dot.color = Color::clear();  // shown only while a start waits
        dot.raycastTarget = false;
        wait.dots.emplace_back(&dot);
    }
    wait.ring = &ring;
    // With the PlayWait gone the hook answers false, so the start is not held.
    MenuController::Instance().holdStart = [w = Ref<PlayWait>(&wait)] {
        PlayWait* p = w.get();
        return p && p->holdStart();
    };
    return wait;
}

}  // namespace simit::app

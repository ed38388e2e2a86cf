/*
 * Watches each frame for the player's return from an absence and decides once whether that return
 * needs a pause. The overlay remembers the absence in wasAway_; on the first frame back, if a run
 * is in play, it shows the screen and holds engine time together. A click on the screen leads to
 * resume(), which undoes both.
 */
#include "app/pause_overlay.h"

#include "app/ui_kit.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "round/game_controller.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

using kit::fill;
using kit::span;

// Offsets count from the middle line of the screen: the title takes the band from 10 to 70 units
// above it, the hint the 50 units below.
std::vector<kit::Widget> pauseTable() {
    const Color cream = kit::kCream;
    return {
        // One button over the whole screen: a tap anywhere, or the keys' Activate or Back, goes on.
        {.name = "pause", .tall = fill(), .picture = kit::Picture{.color = Color::rgb8(20, 12, 8, 200)},
         .onClick = [] {},  // bound to the overlay once it is built
         .back = true, .firstFocus = true, .hidden = true},
        {.name = "safe", .parent = "pause", .tall = fill()},
        {.name = "title", .parent = "safe", .tall = span({0, 0.5f}, {1, 0.5f}, {16, 10}, {-16, 70}),
         .caption = kit::Caption{.text = GameTexts::get(GameText::PausedTitle), .size = 44, .color = cream, .bold = true}},
        {.name = "hint", .parent = "safe", .tall = span({0, 0.5f}, {1, 0.5f}, {16, -50}, {-16, 0}),
         .caption = kit::Caption{.text = GameTexts::get(GameText::PausedHint), .size = 20, .color = cream}},
    };
}

// A run is under way: a swing or its leap, with no offer standing and no ad's card up.
bool inPlay() {
    const GameController& gc = GameController::Instance();
    using State = GameController::GameState;
    if (gc.gameState != State::Swinging && gc.gameState != State::Moving) return false;
    if (gc.isContinueOffered()) return false;
    return ads::shownCard(engine()) == nullptr;
}

}  // namespace

bool PauseOverlay::shown() const {
    const GameObject* s = screen.get();
    return s && s->activeSelf();
}

void PauseOverlay::resume() {
    // Time is released even when the screen object is gone, so the game cannot stay frozen for
    // want of it.
    if (GameObject* s = screen.get()) s->setActive(false);
    engine().holdTime(false);
}

void PauseOverlay::onFrame() {
    Engine& e = engine();
    if (e.away()) {
        wasAway_ = true;
        return;
    }
    if (!wasAway_) return;
    // Cleared before the checks, so a return to the menu uses up the absence and no pause pops up
    // when a later run starts.
    wasAway_ = false;
    if (shown() || !inPlay()) return;
    if (GameObject* s = screen.get()) s->setActive(true);
    e.holdTime(true);
}

PauseOverlay& buildPauseOverlay(Scene& scene) {
    GameObject& root = scene.createObject("PauseOverlay");
    root.addComponent<Canvas>().sortOrder = 90;
    root.addComponent<RectTransform>().stretch();
    const kit::Sheet sheet = kit::build(scene, root.transform(), pauseTable());
    // Only the texts keep to the safe area; the dimmed button around them still covers the whole
    // screen.
    sheet.object("safe").addComponent<SafeArea>();
    PauseOverlay& overlay = root.addComponent<PauseOverlay>();
    overlay.screen = &sheet.object("pause");
    Ref<PauseOverlay> self(overlay);
    sheet.object("pause").getComponent<Button>()->onClick = [self] {
        if (PauseOverlay* p = self.get()) p->resume();
    };
    return overlay;
}

}  // namespace simit::app

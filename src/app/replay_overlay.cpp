/*
 * Shows a full-screen skip button for as long as a replay runs and has the menu tell how it ended.
 * The component asks GameController every frame and switches the button to match; a tap or a
 * navigation command calls StopReplay, and the ending comes back through the replayEnded handler
 * set here. The component sits on the root, not on the screen it switches, so hiding the screen
 * leaves its own object active.
 */
#include "app/replay_overlay.h"

#include "app/ui_kit.h"
#include "front/menu_controller.h"
#include "platform/engine.h"
#include "round/game_controller.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

using kit::at;
using kit::fill;

std::vector<kit::Widget> overlayTable() {
    return {
        // clang-format off
        // Clear over the play, it takes every touch: a replay is watched, not played.
        {.name = "replaySkip", .tall = fill(), .picture = kit::Picture{.color = Color::clear()},
         .onClick = [] { GameController::Instance().StopReplay(); }, .back = true, .firstFocus = true, .hidden = true},
        {.name = "safe", .parent = "replaySkip", .tall = fill()},
        {.name = "line", .parent = "safe", .tall = at({0.5f, 1}, {0, -112}, {300, 34}),
         .picture = kit::Picture{.color = Color::rgb8(30, 18, 12, 200), .cornerRadius = 12, .catchesTaps = false},
         .caption = kit::Caption{.text = GameTexts::get(GameText::ReplayPlaying), .size = 17,
                                 .color = kit::kCream}},
        // clang-format on
    };
}

}  // namespace

void ReplayOverlay::onFrame() {
    GameObject* s = screen.get();
    if (!s) return;
    const bool replaying = GameController::Instance().isReplaying();
    // Switched only when the state differs. The stop below comes after this, so the button goes on
    // a later frame.
    if (s->activeSelf() != replaying) s->setActive(replaying);
    // Any key or pad button skips, an arrow as well as Enter (the button answers those).
    if (replaying && !engine().input().navCommands().empty()) GameController::Instance().StopReplay();
}

ReplayOverlay& buildReplayOverlay(Scene& scene, GameController& controller) {
    GameObject& root = scene.createObject("ReplayOverlay");
    root.addComponent<Canvas>().sortOrder = 80;
    root.addComponent<RectTransform>().stretch();
    const kit::Sheet sheet = kit::build(scene, root.transform(), overlayTable());
    // Only the line's holder keeps to the safe area; the button around it still takes touches up
    // to the screen's edges.
    sheet.object("safe").addComponent<SafeArea>();
    ReplayOverlay& overlay = root.addComponent<ReplayOverlay>();
    overlay.screen = &sheet.object("replaySkip");
    // This replaces any earlier handler, so code that also wants the ending must wrap this one
    // after the overlay is built.
    controller.moments.replayEnded = [](bool whole, int score) {
        MenuController::Instance().ShowNotice(whole ? GameTexts::format(GameText::ReplayShown, score)
                                                    : GameTexts::get(GameText::ReplayCannotBeShown));
    };
    return overlay;
}

}  // namespace simit::app

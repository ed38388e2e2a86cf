/*
 * Describes a pop-up card as a flat table of named widgets, builds it under the menu panel and
 * hands its parts to MenuReplays, which fills them. Rows are tied together by name: a row's parent
 * is a string, and buildReplayCard finds the finished parts by the same strings, so a renamed
 * widget must change in both places. Taps take the other direction, from the widgets to
 * MenuReplays::Instance(). The card starts hidden, and its texts are blank except for the close
 * control's cross.
 */
#include "app/replay_card.h"

#include <string>
#include <vector>

#include "app/ui_kit.h"
#include "front/menu_replays.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

using kit::at;
using kit::fill;
using kit::kCream;
using kit::kGold;
using kit::span;

const Color kSoft = Color::rgb8(235, 215, 180);

std::vector<kit::Widget> cardTable() {
    auto replays = [](void (MenuReplays::*act)()) {
        // The instance is looked up at the moment of the tap, so building the table needs no
        // MenuReplays object.
        return [act] { (MenuReplays::Instance().*act)(); };
    };
    auto press = [](int i) {
        return [i] { MenuReplays::Instance().PressCardButton(i); };
    };
    // All three buttons start on the same spot and differ only in index: number 0 gets the
    // brighter colour and the first focus.
    auto button = [&](const char* name, int i) {
        // Placed along the plate's foot by the card as it is filled.
        return kit::Widget{.name = name, .parent = "plate", .tall = at({0.5f, 0}, {0, 44}, {104, 50}),
                           .picture = kit::Picture{.color = i == 0 ? Color::rgb8(200, 120, 40) : Color::rgb8(150, 86, 48),
                                                   .cornerRadius = 14},
                           .onClick = press(i), .firstFocus = i == 0};
    };
    auto label = [](const char* name, const char* parent) {
        return kit::Widget{.name = name, .parent = parent, .tall = fill(4, 0, 4, 0),
                           .caption = kit::Caption{.size = 20, .color = Color::white(), .bold = true}};
    };
    // Each parent stands above its children. The measures fit together: the close control reaches
    // 28 + 22 = 50 in from the right edge, so the title stops at 54; the detail text ends 180
    // below the top of a plate 276 tall, which leaves 96 for the button row.
    return {
        // clang-format off
        {.name = "replayCard", .tall = fill(), .hidden = true},
        // The backdrop takes every touch the plate does not: a tap beside the card closes it. The
        // plate is its sibling, not its child, so a tap on the plate itself does nothing.
        {.name = "backdrop", .parent = "replayCard", .tall = fill(),
         .picture = kit::Picture{.color = Color::rgb8(16, 10, 6, 180)}, .onClick = replays(&MenuReplays::CloseCard)},
        {.name = "plate", .parent = "replayCard", .tall = at({0.5f, 0.5f}, {0, 10}, {344, 276}),
         .picture = kit::Picture{.color = Color::rgb8(60, 36, 24, 248), .cornerRadius = 18}},
        {.name = "title", .parent = "plate", .tall = span({0, 1}, {1, 1}, {18, -60}, {-54, -14}),
         .caption = kit::Caption{.size = 27, .color = kGold, .bold = true, .align = TextAlign::Left}},
        {.name = "close", .parent = "plate", .tall = at({1, 1}, {-28, -30}, {44, 44}),
         .picture = kit::Picture{.color = Color::rgb8(90, 58, 40), .cornerRadius = 22},
         .onClick = replays(&MenuReplays::CloseCard), .back = true},
        {.name = "close/x", .parent = "close", .tall = fill(), .caption = kit::Caption{.text = "\u00d7", .size = 30, .color = kCream}},
        {.name = "line", .parent = "plate", .tall = span({0, 1}, {1, 1}, {18, -104}, {-18, -66}),
         .caption = kit::Caption{.size = 22, .color = kCream, .bold = true}},
        {.name = "detail", .parent = "plate", .tall = span({0, 1}, {1, 1}, {18, -180}, {-18, -108}),
         .caption = kit::Caption{.size = 17, .color = kSoft}},
        button("button1", 0), label("button1/label", "button1"),
        button("button2", 1), label("button2/label", "button2"),
        button("button3", 2), label("button3/label", "button3"),
        // clang-format on
    };
}

}  // namespace

void buildReplayCard(Scene& scene, Transform& menuPanel, MenuReplays& replays) {
    const kit::Sheet sheet = kit::build(scene, menuPanel, cardTable());
    replays.card = &sheet.object("replayCard");
    replays.cardTitle = &sheet.text("title");
    replays.cardLine = &sheet.text("line");
    replays.cardDetail = &sheet.text("detail");
    const char* buttons[] = {"button1", "button2", "button3"};
    const char* labels[] = {"button1/label", "button2/label", "button3/label"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Slot i must hold the button whose click sends i to PressCardButton, so both name arrays
        // keep the table's order.
        replays.cardButtons[i] = &sheet.rect(buttons[i]);
        Text& label = sheet.text(labels[i]);
        label.wrap = false;
        label.shrinkToFit = true;  // "Alıştırma" and the like fit the button
        replays.cardButtonLabels[i] = &label;
    }
    for (const char* line : {"title", "line"}) sheet.text(line).shrinkToFit = true;
}

}  // namespace simit::app

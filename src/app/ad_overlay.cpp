/*
 * Builds the ad canvas once and from then on redraws it by asking the ads service for its state
 * every frame. buildAdOverlay turns the widget table into scene objects, hands the ones that
 * change to the AdOverlay component and registers the input gate; onFrame then copies the banner
 * strip and the shown card into them. The overlay keeps no ad state of its own: the close control
 * only tells the service, and the card goes once a later frame finds it no longer shown.
 */
#include "app/ad_overlay.h"

#include <cmath>

#include "app/focus_controls.h"
#include "app/ui_kit.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

using kit::at;
using kit::fill;
using kit::span;

// The banner along the bottom edge of the safe area, as the networks place theirs (its height
// follows the ads service), and the card over the whole screen: the title in the middle, the
// countdown and the close control at the top, inside the safe area.
std::vector<kit::Widget> overlayTable() {
    const Color grey = Color::rgb8(220, 220, 220);
    return {
        {.name = "bannerSafe", .tall = fill()},
        {.name = "banner", .parent = "bannerSafe", .tall = span({0, 0}, {1, 0}, {0, 0}, {0, 50}),
         .picture = kit::Picture{.color = Color::rgb8(235, 235, 228)}, .hidden = true},
        {.name = "banner/text", .parent = "banner", .tall = fill(),
         .caption = kit::Caption{.text = GameTexts::get(GameText::Advertisement), .size = 14, .color = Color::rgb8(90, 90, 90)}},
        {.name = "card", .tall = fill(), .picture = kit::Picture{.color = Color::rgb8(18, 18, 24, 250)}, .hidden = true},
        {.name = "safe", .parent = "card", .tall = fill()},
        {.name = "title", .parent = "safe", .tall = span({0, 0.5f}, {1, 0.5f}, {0, -10}, {0, 50}),
         .caption = kit::Caption{.text = GameTexts::get(GameText::Advertisement), .size = 34, .bold = true}},
        {.name = "kind", .parent = "safe", .tall = span({0, 0.5f}, {1, 0.5f}, {0, -50}, {0, -15}),
         .caption = kit::Caption{.size = 16, .color = Color::rgb8(200, 200, 210)}},
        {.name = "countdown", .parent = "safe", .tall = at({0, 1}, {39, -34}, {50, 40}),
         .caption = kit::Caption{.size = 22, .color = grey, .bold = true}},
        {.name = "close", .parent = "safe", .tall = at({1, 1}, {-38, -38}, {kit::kSmallestControl, kit::kSmallestControl}),
         .picture = kit::Picture{.color = Color::rgb8(70, 70, 80), .cornerRadius = kit::kSmallestControl / 2},
         .onClick = [] { ads::pressCardClose(engine()); }, .back = true},
        {.name = "close/x", .parent = "close", .tall = fill(), .caption = kit::Caption{.text = "X", .size = 24, .bold = true}},
    };
}

}  // namespace

// The banner is updated before the early return, so it follows the service whether or not a card
// is up.
void AdOverlay::onFrame() {
    Engine& e = engine();
    const ads::BannerStrip strip = ads::bannerStrip(e);
    if (GameObject* b = banner.get()) {
        b->setActive(strip.visible && strip.height > 0);
        // Both vertical anchors lie on the bottom edge, so the top offset alone is the strip's
        // height; the table's 50 holds only until the first frame.
        if (auto* rt = b->getComponent<RectTransform>())
            rt->offsetMax.y = UiSystem::fromWidthUnits(strip.height, e.screen());
    }
    const ads::AdCard* shown = ads::shownCard(e);
    const bool on = shown && shown->shown;
    if (GameObject* c = card.get()) c->setActive(on);
    if (!on) return;
    // Rounded up, so 4.2 seconds left reads 5 and the count reaches 0 only when no time is left.
    if (Text* t = countdown.get()) t->text = std::to_string(static_cast<int>(std::ceil(shown->remaining_s)));
    // An interstitial sets the line to empty, or it would keep the text of an earlier rewarded
    // video.
    if (Text* k = kind.get()) k->text = shown->rewarded ? GameTexts::get(GameText::WatchToTheEnd) : "";
    if (GameObject* x = closeButton.get()) x->setActive(shown->canClose);
}

AdOverlay& buildAdOverlay(Scene& scene) {
    GameObject& root = scene.createObject("AdOverlay");
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = 100;
    root.addComponent<RectTransform>().stretch();
    const kit::Sheet sheet = kit::build(scene, root.transform(), overlayTable());
    // Only the inner panels get the safe area: the card's background still covers the whole screen
    // while its texts and close control stay inside.
    sheet.object("safe").addComponent<SafeArea>();
    sheet.object("bannerSafe").addComponent<SafeArea>();
    RectTransform& banner = sheet.rect("banner");
    RectTransform& card = sheet.rect("card");
    RectTransform& close = sheet.rect("close");
    Text& countText = sheet.text("countdown");
    Text& kindText = sheet.text("kind");
    // Over everything, the card included.
    buildFocusRing(scene, root.transform());

    AdOverlay& overlay = root.addComponent<AdOverlay>();
    overlay.banner = &banner.gameObject();
    overlay.card = &card.gameObject();
    overlay.countdown = &countText;
    overlay.closeButton = &close.gameObject();
    overlay.kind = &kindText;
    // The gate asks the service rather than the card widget, so input is held as soon as the card
    // is shown, even before onFrame has made it visible. It captures nothing and so cannot outlive
    // an object it refers to.
    engine().setInputGate([] {
        const ads::AdCard* c = ads::shownCard(engine());
        return c && c->shown;
    });
    return overlay;
}

}  // namespace simit::app

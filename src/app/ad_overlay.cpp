#include "app/ad_overlay.h"

#include "app/focus_controls.h"

#include <cmath>

#include "platform/ads/simulated_ads.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "services/game_texts.h"

namespace simit::app {

namespace {

RectTransform& ui(Scene& scene, const char* name, Transform& parent) {
    return scene.createObject(name, &parent).addComponent<RectTransform>();
}

Text& text(GameObject& o, const char* s, float size, Color c, bool bold = false) {
    Text& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    return t;
}

}  // namespace

void AdOverlay::onFrame() {
    Engine& e = engine();
    const ads::BannerStrip strip = ads::bannerStrip(e);
    if (GameObject* b = banner.get()) {
        b->setActive(strip.visible && strip.height_canvas > 0);
        if (auto* rt = b->getComponent<RectTransform>()) rt->offsetMax.y = strip.height_canvas;
    }
    const ads::AdCard* shown = ads::shownCard(e);
    const bool on = shown && shown->shown;
    if (GameObject* c = card.get()) c->setActive(on);
    if (!on) return;
    if (Text* t = countdown.get()) t->text = std::to_string(static_cast<int>(std::ceil(shown->secondsLeft)));
    if (Text* k = kind.get()) k->text = shown->rewarded ? GameTexts::get(GameText::WatchToTheEnd) : "";
    if (GameObject* x = closeButton.get()) x->setActive(shown->canClose);
}

AdOverlay& buildAdOverlay(Scene& scene) {
    GameObject& root = scene.createObject("AdOverlay");
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = 100;
    root.addComponent<RectTransform>().stretch();

    // The banner: a strip along the bottom edge.
    RectTransform& banner = ui(scene, "banner", root.transform());
    banner.anchorMin = {0, 0};
    banner.anchorMax = {1, 0};
    banner.offsetMin = {0, 0};
    banner.offsetMax = {0, 50};
    banner.gameObject().addComponent<Image>().color = Color::rgb8(235, 235, 228);
    RectTransform& bannerText = ui(scene, "text", banner.transform());
    bannerText.stretch();
    text(bannerText.gameObject(), GameTexts::get(GameText::Advertisement).c_str(), 14, Color::rgb8(90, 90, 90));

    // The card: full screen, dark, the title in the middle, the countdown and the close control at the top.
    RectTransform& card = ui(scene, "card", root.transform());
    card.stretch();
    card.gameObject().addComponent<Image>().color = Color::rgb8(18, 18, 24, 250);
    RectTransform& title = ui(scene, "title", card.transform());
    title.anchorMin = {0, 0.5f};
    title.anchorMax = {1, 0.5f};
    title.offsetMin = {0, -10};
    title.offsetMax = {0, 50};
    text(title.gameObject(), GameTexts::get(GameText::Advertisement).c_str(), 34, Color::white(), true);
    RectTransform& kind = ui(scene, "kind", card.transform());
    kind.anchorMin = {0, 0.5f};
    kind.anchorMax = {1, 0.5f};
    kind.offsetMin = {0, -50};
    kind.offsetMax = {0, -15};
    Text& kindText = text(kind.gameObject(), "", 16, Color::rgb8(200, 200, 210));
    RectTransform& count = ui(scene, "countdown", card.transform());
    count.anchorMin = count.anchorMax = {0, 1};
    count.offsetMin = {14, -54};
    count.offsetMax = {64, -14};
    Text& countText = text(count.gameObject(), "", 22, Color::rgb8(220, 220, 220), true);
    RectTransform& close = ui(scene, "close", card.transform());
    close.anchorMin = close.anchorMax = {1, 1};
    close.offsetMin = {-60, -60};
    close.offsetMax = {-12, -12};
    Image& closeBack = close.gameObject().addComponent<Image>();
    closeBack.color = Color::rgb8(70, 70, 80);
    closeBack.cornerRadius = 24;
    Button& closeControl = close.gameObject().addComponent<Button>();
    closeControl.onClick = [] { ads::pressCardClose(engine()); };
    closeControl.isBack = true;
    RectTransform& cross = ui(scene, "x", close.transform());
    cross.stretch();
    text(cross.gameObject(), "X", 24, Color::white(), true);
    card.gameObject().setActive(false);
    banner.gameObject().setActive(false);

    // Over everything, the card included.
    buildFocusRing(scene, root.transform());

    AdOverlay& overlay = root.addComponent<AdOverlay>();
    overlay.banner = &banner.gameObject();
    overlay.card = &card.gameObject();
    overlay.countdown = &countText;
    overlay.closeButton = &close.gameObject();
    overlay.kind = &kindText;
    engine().setInputGate([] {
        const ads::AdCard* c = ads::shownCard(engine());
        return c && c->shown;
    });
    return overlay;
}

}  // namespace simit::app

#include "app/catalogue_templates.h"

#include "platform/game_object.h"
#include "platform/ui.h"
#include "services/game_texts.h"

namespace simit::app {

namespace PG = Pexa::GameList;

namespace {

GameObject& uiObject(Scene& scene, std::string name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0}) {
    GameObject& o = scene.createObject(std::move(name), parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.offsetMin = offsetMin;
    rt.offsetMax = offsetMax;
    return o;
}

Text& label(Scene& scene, std::string name, Transform& parent, float fontSize, TextAlign align, bool bold = false) {
    GameObject& o = uiObject(scene, std::move(name), &parent, {0, 0}, {1, 1}, {6, 2}, {-6, -2});
    auto& t = o.addComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = align;
    t.bold = bold;
    return t;
}

// A rounded button with a centred label; returns its image (painted by the panels).
Image& button(Scene& scene, std::string name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
              Vector2 offsetMin, Vector2 offsetMax, std::function<void()> onClick, Text** labelOut = nullptr,
              std::string caption = {}) {
    GameObject& o = uiObject(scene, std::move(name), &parent, anchorMin, anchorMax, offsetMin, offsetMax);
    auto& image = o.addComponent<Image>();
    image.cornerRadius = 8;
    o.addComponent<Button>().onClick = std::move(onClick);
    Text& text = label(scene, "Label", o.transform(), 13, TextAlign::Center, true);
    text.text = std::move(caption);
    text.wrap = false;
    if (labelOut) *labelOut = &text;
    return image;
}

GameObject& buildGameCard(Scene& scene) {
    GameObject& root = uiObject(scene, "PexaGameDetail", nullptr, {0, 0}, {1, 1});
    root.addComponent<Image>().cornerRadius = 10;  // taken as the card's background at creation
    root.addComponent<AspectRatioFitter>().aspectRatio = kGameCardAspect;
    auto& card = root.addComponent<PG::PanelPexaGameDetail>();
    Transform& t = root.transform();

    GameObject& picture = uiObject(scene, "Picture", &t, {0, 0}, {0.4f, 1}, {8, 8}, {-4, -8});
    auto& pictureImage = picture.addComponent<Image>();
    pictureImage.preserveAspect = true;
    pictureImage.raycastTarget = false;
    card.imageGame = &pictureImage;

    GameObject& title = uiObject(scene, "Title", &t, {0.4f, 0.7f}, {1, 1}, {4, 0}, {-6, -6});
    card.textTitle = &label(scene, "Text", title.transform(), 15, TextAlign::Left, true);
    GameObject& detail = uiObject(scene, "Detail", &t, {0.4f, 0.3f}, {1, 0.7f}, {4, 0}, {-6, 0});
    card.textDetail = &label(scene, "Text", detail.transform(), 10, TextAlign::Left);

    const Ref<PG::PanelPexaGameDetail> self(card);
    Text* shareLabel = nullptr;
    Text* downloadLabel = nullptr;
    card.buttonShare = &button(scene, "ButtonShare", t, {0.4f, 0}, {0.7f, 0.3f}, {4, 8}, {-3, -2},
                               [self] { if (self) self->TappedButtonShare(); }, &shareLabel);
    card.buttonDownload = &button(scene, "ButtonDownload", t, {0.7f, 0}, {1, 0.3f}, {3, 8}, {-8, -2},
                                  [self] { if (self) self->TappedButtonDownload(); }, &downloadLabel);
    card.textButtonShare = shareLabel;
    card.textButtonDownload = downloadLabel;
    return root;
}

GameObject& buildGameRow(Scene& scene) {
    GameObject& root = uiObject(scene, "PexaGameRow", nullptr, {0, 1}, {1, 1});
    root.addComponent<AspectRatioFitter>().aspectRatio = kGameCardAspect;
    auto& row = root.addComponent<LayoutGroup>();
    row.direction = LayoutGroup::Direction::Row;
    row.spacing = 8;
    row.padding = 4;
    return root;
}

}  // namespace

void registerCatalogueTemplates(Resources& resources) {
    resources.registerTemplate(kTemplateGameDetail, buildGameCard);
    resources.registerTemplate(kTemplateGameRow, buildGameRow);
}

PG::PanelPexaGameList& buildCatalogueListPanel(Scene& scene, Transform& canvas, Resources& resources) {
    // The panel's fields must be in place before its creation hook runs.
    const bool ownAssembly = !scene.assembling();
    if (ownAssembly) scene.beginAssembly();

    GameObject& root = uiObject(scene, "PanelPexaGameList", &canvas, {0, 0}, {1, 1});
    auto& panel = root.addComponent<PG::PanelPexaGameList>();
    panel.templateGameDetail = resources.loadTemplate(kTemplateGameDetail);
    panel.templateGameRow = resources.loadTemplate(kTemplateGameRow);

    GameObject& base = uiObject(scene, "basePanel", &root.transform(), {0, 0}, {1, 1});
    base.addComponent<Image>();
    panel.basePanel = &base;
    Transform& b = base.transform();

    GameObject& title = uiObject(scene, "Title", &b, {0, 0.9f}, {1, 1}, {10, 0}, {-10, -6});
    panel.textTitle = &label(scene, "Text", title.transform(), 24, TextAlign::Center, true);

    GameObject& area = uiObject(scene, "ScrollArea", &b, {0, 0.22f}, {1, 0.9f}, {10, 0}, {-10, 0});
    auto& scroll = area.addComponent<ScrollRect>();
    GameObject& content = uiObject(scene, "Content", &area.transform(), {0, 1}, {1, 1});
    content.getComponent<RectTransform>()->pivot = {0.5f, 1};
    auto& column = content.addComponent<LayoutGroup>();
    column.direction = LayoutGroup::Direction::Column;
    column.spacing = 0;
    scroll.content = content.getComponent<RectTransform>();
    panel.scrollAreaContainer = content.getComponent<RectTransform>();

    GameObject& rateInfo = uiObject(scene, "RateInfo", &b, {0, 0.11f}, {1, 0.22f}, {16, 0}, {-16, 0});
    panel.textRateInfo = &label(scene, "Text", rateInfo.transform(), 13, TextAlign::Center);

    const Ref<PG::PanelPexaGameList> self(panel);
    panel.buttonBack = &button(scene, "ButtonBack", b, {0, 0.015f}, {0.5f, 0.1f}, {16, 0}, {-6, 0},
                               [self] { if (self) self->HidePanel(); }, nullptr, "<");
    if (auto* back = panel.buttonBack->gameObject().getComponent<Button>()) {
        back->isBack = true;  // Escape or a pad's B closes the panel
        back->preferredFocus = true;
    }
    panel.buttonRate = &button(scene, "ButtonRate", b, {0.5f, 0.015f}, {1, 0.1f}, {6, 0}, {-16, 0},
                               [self] { if (self) self->RateGame(); }, nullptr, GameTexts::get(GameText::Rate));

    if (ownAssembly) scene.endAssembly();
    return panel;
}

}  // namespace simit::app

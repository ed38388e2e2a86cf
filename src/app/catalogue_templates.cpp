#include "app/catalogue_templates.h"

#include "platform/game_object.h"
#include "app/list_view_fit.h"
#include "app/ui_kit.h"
#include "platform/ui.h"
#include "services/game_texts.h"

namespace simit::app {

namespace PG = Pexa::GameList;

namespace {

using kit::at;
using kit::fill;
using kit::span;

// A label inside its holder, with a small margin.
kit::Widget label(std::string name, std::string parent, float size, TextAlign align, bool bold = false) {
    return {.name = std::move(name), .parent = std::move(parent), .tall = fill(6, 2, 6, 2),
            .caption = kit::Caption{.size = size, .bold = bold, .align = align}};
}

// A rounded button with a centred one-line label (the panels paint both).
std::vector<kit::Widget> button(const std::string& name, const std::string& parent, kit::Place tall,
                                std::optional<kit::Place> wide, std::function<void()> onClick,
                                std::string caption = {}) {
    kit::Widget back{.name = name, .parent = parent, .tall = tall, .wide = wide,
                     .picture = kit::Picture{.cornerRadius = 8}, .onClick = std::move(onClick)};
    kit::Widget text = label(name + "/Label", name, 14, TextAlign::Center, true);
    text.caption->text = std::move(caption);
    text.caption->wrap = false;
    return {back, text};
}

std::vector<kit::Widget> joined(std::initializer_list<std::vector<kit::Widget>> parts) {
    std::vector<kit::Widget> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

GameObject& buildGameCard(Scene& scene) {
    // The card itself comes first, so the table below can hang under it.
    GameObject& root = scene.createObject("PexaGameDetail");
    kit::apply(root.addComponent<RectTransform>(), fill());
    root.addComponent<Image>().cornerRadius = 10;  // taken as the card's background at creation
    root.addComponent<AspectRatioFitter>().aspectRatio = kGameCardAspect;
    auto& card = root.addComponent<PG::PanelPexaGameDetail>();
    const Ref<PG::PanelPexaGameDetail> self(card);

    // Picture on the left two fifths; title, detail and the two buttons on the right, the
    // buttons a thumb's height along the bottom whatever size the card is drawn at.
    constexpr float kButtonsTop = 8 + kit::kSmallestControl;
    const kit::Sheet sheet = kit::build(scene, root.transform(), joined({
        {{.name = "Picture", .tall = span({0, 0}, {0.4f, 1}, {8, 8}, {-4, -8}),
          .picture = kit::Picture{.catchesTaps = false}},
         {.name = "Title", .tall = span({0.4f, 1}, {1, 1}, {4, -46}, {-6, -6})},
         label("Title/Text", "Title", 17, TextAlign::Left, true),
         // As large as the menu's smallest labels, so it reads on a phone.
         {.name = "Detail", .tall = span({0.4f, 0}, {1, 1}, {4, kButtonsTop + 4}, {-6, -46})},
         label("Detail/Text", "Detail", kit::kSmallestText, TextAlign::Left)},
        button("ButtonShare", "", span({0.4f, 0}, {0.7f, 0}, {4, 8}, {-3, kButtonsTop}), std::nullopt,
               [self] { if (self) self->TappedButtonShare(); }),
        button("ButtonDownload", "", span({0.7f, 0}, {1, 0}, {3, 8}, {-8, kButtonsTop}), std::nullopt,
               [self] { if (self) self->TappedButtonDownload(); }),
    }));
    card.imageGame = &sheet.image("Picture");
    card.textTitle = &sheet.text("Title/Text");
    card.textDetail = &sheet.text("Detail/Text");
    card.buttonShare = &sheet.image("ButtonShare");
    card.buttonDownload = &sheet.image("ButtonDownload");
    card.textButtonShare = &sheet.text("ButtonShare/Label");
    card.textButtonDownload = &sheet.text("ButtonDownload/Label");
    return root;
}

GameObject& buildGameRow(Scene& scene) {
    GameObject& root = scene.createObject("PexaGameRow");
    kit::apply(root.addComponent<RectTransform>(), span({0, 1}, {1, 1}));
    root.addComponent<AspectRatioFitter>().aspectRatio = kGameCardAspect;
    auto& row = root.addComponent<LayoutGroup>();
    row.direction = LayoutGroup::Direction::Row;
    row.spacing = 8;
    row.padding = 4;
    return root;
}

// On a wide canvas the panel's contents stand in a column this wide (two cards a row).
constexpr float kWideColumn = 820;

// A band across the panel from `bottom` units over the edge `from` (0 the panel's bottom,
// 1 its top) to `top` units over the edge `to`, inset `inset` at the sides; on a wide canvas
// within the middle column. The bands at the top and the bottom keep their heights, so the
// buttons are a thumb's size however short the panel; the list takes what is left.
kit::Place band(float from, float bottom, float to, float top, float inset) {
    return span({0, from}, {1, to}, {inset, bottom}, {-inset, top});
}
kit::Place wideBand(float from, float bottom, float to, float top, float inset) {
    return span({0.5f, from}, {0.5f, to}, {-kWideColumn / 2 + inset, bottom}, {kWideColumn / 2 - inset, top});
}
// Heights of the bands, canvas units: the buttons', the rating text's, the title's.
constexpr float kButtonsTop = 10 + 60;
constexpr float kRateInfoTop = kButtonsTop + 70;
constexpr float kTitleHeight = 66;

}  // namespace

void registerCatalogueTemplates(Resources& resources) {
    resources.registerTemplate(kTemplateGameDetail, buildGameCard);
    resources.registerTemplate(kTemplateGameRow, buildGameRow);
}

PG::PanelPexaGameList& buildCatalogueListPanel(Scene& scene, Transform& canvas, Resources& resources) {
    // The panel's fields must be in place before its creation hook runs.
    const bool ownAssembly = !scene.assembling();
    if (ownAssembly) scene.beginAssembly();

    GameObject& root = scene.createObject("PanelPexaGameList", &canvas);
    kit::apply(root.addComponent<RectTransform>(), fill());
    auto& panel = root.addComponent<PG::PanelPexaGameList>();
    panel.templateGameDetail = resources.loadTemplate(kTemplateGameDetail);
    panel.templateGameRow = resources.loadTemplate(kTemplateGameRow);
    const Ref<PG::PanelPexaGameList> self(panel);

    // The base panel slides in over the whole menu; its contents, top down: title, the
    // scrolling list, the rating text, the back and rate buttons.
    const kit::Sheet sheet = kit::build(scene, root.transform(), joined({
        {{.name = "basePanel", .tall = fill(), .picture = kit::Picture{}},
         {.name = "Title", .parent = "basePanel", .tall = band(1, -kTitleHeight, 1, -6, 10),
          .wide = wideBand(1, -kTitleHeight, 1, -6, 10)},
         label("Title/Text", "Title", 24, TextAlign::Center, true),
         // The list's band; the scroll area inside it shows whole rows of cards (ListViewFit).
         {.name = "ListBand", .parent = "basePanel", .tall = band(0, kRateInfoTop + 4, 1, -kTitleHeight, 10),
          .wide = wideBand(0, kRateInfoTop + 4, 1, -kTitleHeight, 10)},
         {.name = "ScrollArea", .parent = "ListBand", .tall = fill()},
         {.name = "Content", .parent = "ScrollArea", .tall = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}}},
         {.name = "RateInfo", .parent = "basePanel", .tall = band(0, kButtonsTop + 4, 0, kRateInfoTop, 16),
          .wide = wideBand(0, kButtonsTop + 4, 0, kRateInfoTop, 16)},
         label("RateInfo/Text", "RateInfo", kit::kSmallestText, TextAlign::Center)},
        button("ButtonBack", "basePanel", span({0, 0}, {0.5f, 0}, {16, 10}, {-6, kButtonsTop}),
               span({0.5f, 0}, {0.5f, 0}, {-kWideColumn / 2 + 16, 10}, {-6, kButtonsTop}),
               // While the panel slides a press would restart the slide from the far end: it waits.
               [self] { if (self && self->isOpen()) self->HidePanel(); }, "<"),
        button("ButtonRate", "basePanel", span({0.5f, 0}, {1, 0}, {6, 10}, {-16, kButtonsTop}),
               span({0.5f, 0}, {0.5f, 0}, {6, 10}, {kWideColumn / 2 - 16, kButtonsTop}),
               [self] { if (self) self->RateGame(); }, GameTexts::get(GameText::Rate)),
    }));
    panel.basePanel = &sheet.object("basePanel");
    panel.textTitle = &sheet.text("Title/Text");
    panel.textRateInfo = &sheet.text("RateInfo/Text");
    panel.buttonBack = &sheet.image("ButtonBack");
    if (auto* back = sheet.object("ButtonBack").getComponent<Button>()) {
        back->isBack = true;  // Escape or a pad's B closes the panel
        back->preferredFocus = true;
    }
    panel.buttonRate = &sheet.image("ButtonRate");

    RectTransform& content = sheet.rect("Content");
    auto& column = content.gameObject().addComponent<LayoutGroup>();
    column.direction = LayoutGroup::Direction::Column;
    column.spacing = 0;
    sheet.object("ScrollArea").addComponent<ScrollRect>().content = &content;
    panel.scrollAreaContainer = &content;
    auto& fit = root.addComponent<ListViewFit>();
    fit.band = &sheet.rect("ListBand");
    fit.view = &sheet.rect("ScrollArea");
    fit.panel = &sheet.rect("basePanel");
    fit.cardAspect = kGameCardAspect;

    if (ownAssembly) scene.endAssembly();
    return panel;
}

}  // namespace simit::app

/*
 * Fills the game list panel and slides it in and out. ShowGames sets the language, copies the list
 * of ids, makes the first cards and starts the slide; onFrame then makes and fills the rest. Card
 * i shows the game shownIds[i], and filledCards is the shared cursor: everything before it has
 * been handled, and it never passes the end of either list. ShowPanel and HidePanel only set a
 * direction and a timer, which onPhysicsStep turns into positions and, at the end of a closing
 * slide, into the close action.
 */
#include "catalogue/panel_pexa_game_list.h"

#include <algorithm>
#include <cmath>

#include "catalogue/language_support.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace Pexa::GameList {

namespace {

// Into `parent`, keeping the world placement, then at scale 1.
void placeIn(simit::GameObject& child, simit::Transform& parent) {
    child.transform().setParent(&parent, true);
    // Keeping the world placement under a scaled parent can leave a local scale other than 1,
    // which would draw the child at the wrong size in its row.
    child.transform().setLocalScale({1, 1, 1});
}

void paint(const simit::Ref<simit::Image>& image, const simit::Color* color) {
    if (image && color) image->color = *color;
}
void paint(const simit::Ref<simit::Text>& text, const simit::Color* color) {
    if (text && color) text->color = *color;
}

void layoutNow() {
    const simit::Screen& screen = simit::engine().screen();
    simit::UiSystem::layout(simit::scene(), screen, true);
}

}  // namespace

LANGUAGE languageFromText(const std::string& text) {
    if (text == "en" || text == "EN") return LANGUAGE::EN;
    if (text == "tr" || text == "TR") return LANGUAGE::TR;
    if (text == "fr" || text == "FR") return LANGUAGE::FR;
    if (text == "it" || text == "IT") return LANGUAGE::IT;
    if (text == "az" || text == "AZ") return LANGUAGE::AZ;
    return LANGUAGE::NONE;
}

void PanelPexaGameList::onCreate() {
    if (basePanel) {
        basePanel->setActive(false);
        background = basePanel->getComponent<simit::Image>();
    }
    // The other methods fall back to Instance() themselves, so they also work when called before
    // this has run.
    gameList = &PexaGameList::Instance();
}

float PanelPexaGameList::canvasHeight() const {
    // Climbs from the panel itself to the nearest canvas above it. The result 0 means no canvas
    // was found, and onPhysicsStep then keeps the last hidden position.
    for (simit::Transform* t = basePanel ? &basePanel->transform() : nullptr; t; t = t->parent())
        if (auto* canvas = t->gameObject().getComponent<simit::Canvas>()) return canvas->size().y;
    return 0;
}

void PanelPexaGameList::onFirstFrame() {
    posHidden = -canvasHeight();
    posShown = 0;
    if (basePanel) basePanel->transform().setLocalPosition({0, posHidden, 0});
    BaseStart();
}

void PanelPexaGameList::onPhysicsStep() {
    // The window may have changed its shape since: a canvas height below is farther now, or nearer.
    if (const float height = canvasHeight(); height > 0) posHidden = -height;
    if (animationRemainingTime <= 0) {
        // A closed panel stays active and is hidden by its position alone, so it is put back each
        // step; otherwise a canvas that grew taller could bring it into view.
        if (isClosing && basePanel) basePanel->transform().setLocalPosition({0, posHidden, 0});
        return;
    }
    animationRemainingTime -= simit::time().fixedDeltaTime;
    // With a duration of 0.5 and a step of 0.02 the first step gives t = 0.04, so on a canvas 1000
    // high an opening panel moves from -1000 to -960. The last step can take the remaining time
    // below zero; the clamp keeps the panel from overshooting its place.
    const float t = std::clamp(1 - animationRemainingTime / animationDuration, 0.0f, 1.0f);
    float y;
    if (isClosing) {
        y = posShown + (posHidden - posShown) * t;
        // Reached once per closing slide: on the next step the spent timer returns early above. If
        // the action opens the panel again, y already holds the hidden position, which is where
        // the new slide starts.
        if (closeCallback && animationRemainingTime <= 0) {
            // Cleared before the call, so an action that opens the panel again keeps its own.
            auto action = std::move(closeCallback);
            closeCallback = nullptr;
            action();
        }
    } else {
        y = posHidden + (posShown - posHidden) * t;
    }
    if (basePanel) basePanel->transform().setLocalPosition({0, y, 0});
}

void PanelPexaGameList::ShowPanel() {
    isClosing = false;
    // A full timer means t starts from 0, so each call runs a whole slide from the hidden
    // position, wherever the panel stands.
    animationRemainingTime = animationDuration;
}

void PanelPexaGameList::HidePanel() {
    isClosing = true;
    animationRemainingTime = animationDuration;
}

bool PanelPexaGameList::isOpen() const {
    // Before the first ShowGames the timer is 0 and isClosing is false, just as in an open panel;
    // only the active flag tells the two apart.
    return basePanel && basePanel->activeSelf() && !isClosing && animationRemainingTime <= 0;
}

void PanelPexaGameList::SetGamesLoadingCallback(std::function<void()> callback) {
    PexaGameList& list = gameList ? *gameList : PexaGameList::Instance();
    // After the load the callback runs here and is not kept. Before it, the list holds a single
    // callback, so a second call replaces the first.
    if (list.isLoadingCompleted) {
        if (callback) callback();
        return;
    }
    list.listLoadedCallback = std::move(callback);
}

void PanelPexaGameList::RateGame() {
    PexaGameList& list = gameList ? *gameList : PexaGameList::Instance();
    const GameDataPtr& host = list.thisGameData;
    simit::log::info(host ? host->logText() : std::string("PexaGameData { none }"));
    if (host) openStoreLink(host->android);
}

// Makes one whole row. cardsWanted is the total for the panel, not the number to add: with 5
// games, two per row and 4 cards made, the row gets one card and one filler. Failure is not
// returned; callers notice it by gameDetailList not having grown.
void PanelPexaGameList::addRow(std::size_t cardsPerRow, std::size_t cardsWanted) {
    simit::Resources& res = simit::resources();
    simit::GameObject* row = res.instantiate(templateGameRow, simit::scene());
    if (!row) {
        simit::log::error("The game row template is missing; no cards can be made");
        return;
    }
    if (scrollAreaContainer) placeIn(*row, scrollAreaContainer->transform());
    float cardRatio = 0;
    for (std::size_t place = 0; place < cardsPerRow; ++place) {
        if (gameDetailList.size() < cardsWanted) {
            simit::GameObject* cardObject = res.instantiate(templateGameDetail, simit::scene());
            auto* card = cardObject ? cardObject->getComponent<PanelPexaGameDetail>() : nullptr;
            if (!card) {
                simit::log::error("The game card template is missing or has no PanelPexaGameDetail");
                if (cardObject) simit::scene().destroy(*cardObject);
                break;
            }
            simit::log::info("{} {}", cardObject->name(), row->name());
            placeIn(*cardObject, row->transform());
            if (auto* fit = cardObject->getComponent<simit::AspectRatioFitter>(); fit && cardRatio == 0)
                cardRatio = fit->aspectRatio;
            gameDetailList.emplace_back(card);
        } else {
            // An empty place keeps the last row's cards at their width.
            simit::GameObject& filler = simit::scene().createObject("Filler");
            filler.addComponent<simit::RectTransform>();
            placeIn(filler, row->transform());
        }
    }
    // The row's ratio is that of its cards side by side: two cards of ratio 1.5 give 3. When no
    // card had a fitter, cardRatio is still 0 and a ratio of 1 stands in.
    if (auto* fit = row->getComponent<simit::AspectRatioFitter>())
        fit->aspectRatio = (cardRatio > 0 ? cardRatio : 1) * static_cast<float>(cardsPerRow);
    // The row kept its world placement when it was parented, so its depth may differ from the
    // container's; only z is reset here.
    const simit::Vector3 p = row->transform().localPosition();
    row->transform().setLocalPosition({p.x, p.y, 0});
}

void PanelPexaGameList::onFrame() {
    if (filledCards >= shownIds.size()) {
        fitContentToRows();
        return;
    }
    // New cards are made only when the made ones are all filled. With 20 games and one card per
    // row, ShowGames makes 12, and the next frames make 6 and then 2.
    if (filledCards >= gameDetailList.size()) {
        const std::size_t before = gameDetailList.size();
        addCards(kCardsPerFrame);
        if (gameDetailList.size() == before) {
            // Shortening the list to what is filled makes the first test of onFrame true from now
            // on, so the missing template is not tried and logged again every frame.
            shownIds.resize(filledCards);  // no template: nothing more can be made
            return;
        }
    }
    fillCards();
}

void PanelPexaGameList::addCards(std::size_t howMany) {
    const std::size_t wanted = std::min(shownIds.size(), gameDetailList.size() + howMany);
    bool added = false;
    while (gameDetailList.size() < wanted) {
        const std::size_t before = gameDetailList.size();
        addRow(shownCardsPerRow, shownIds.size());
        if (gameDetailList.size() == before) break;  // no template: nothing more can be made
        added = true;
    }
    // One layout for all the new rows, and before fillCards, because fitContentToRows reads their
    // heights.
    if (added) layoutNow();
}

void PanelPexaGameList::fillCards() {
    PexaGameList& list = gameList ? *gameList : PexaGameList::Instance();
    for (; filledCards < shownIds.size() && filledCards < gameDetailList.size(); ++filledCards) {
        PanelPexaGameDetail* card = gameDetailList[filledCards].get();
        const GameDataPtr* entry = list.gameDataList.find(shownIds[filledCards]);
        // The cursor moves on even here, so a card that is gone or an id no longer in the
        // catalogue cannot hold up the rest.
        if (!card || !entry) continue;
        // This has to come before LoadImage: it sets card->data, which the request reads, and
        // hides the picture, which would undo a picture delivered at once.
        card->LoadGameData(*entry);
        // The picture may arrive after the card is gone, so the callback keeps a Ref and asks it
        // again instead of holding the bare pointer.
        simit::Ref<PanelPexaGameDetail> target(card);
        list.LoadImage(card->data->_id, EnumsHelperExtension::ToDescription(LanguageSupport::currentLang()),
                       [target](std::shared_ptr<simit::Texture> texture) {
                           if (PanelPexaGameDetail* c = target.get()) c->ShowPicture(std::move(texture));
                       });
    }
    fitContentToRows();
}

void PanelPexaGameList::fitContentToRows() {
    // The content is as tall as its rows (a row is its cards with the row's margin about them):
    // cards side by side in one row count once, and the last card scrolls wholly into view.
    float contentHeight = 0;
    const simit::Transform* lastRow = nullptr;
    for (std::size_t i = 0; i < filledCards; ++i) {
        PanelPexaGameDetail* card = gameDetailList[i].get();
        if (!card) continue;
        const simit::Transform* row = card->transform().parent();
        // Cards of one row stand next to each other in the list, so comparing with the last row is
        // enough: 5 cards in three rows of height 300 give 900, not 1500.
        if (row && row == lastRow) continue;
        lastRow = row;
        const auto* rowRect = row ? row->gameObject().getComponent<simit::RectTransform>() : nullptr;
        const auto* rt = rowRect ? rowRect : card->gameObject().getComponent<simit::RectTransform>();
        if (rt) contentHeight += rt->rect().height;
    }
    // This runs every frame once the cards are filled; the tolerance keeps tiny rounding
    // differences from setting the size again each time.
    if (scrollAreaContainer && std::abs(scrollAreaContainer->sizeDelta().y - contentHeight) > 0.01f)
        scrollAreaContainer->setSizeDelta({scrollAreaContainer->sizeDelta().x, contentHeight});
}

void PanelPexaGameList::ShowGames(const std::string& language, std::function<void()> closeCallback_) {
    // Replaces an action still waiting from an earlier ShowGames, which then does not run.
    closeCallback = std::move(closeCallback_);
    // Set before anything else is filled, since the title, the cards' texts and the picture
    // requests all read the current language.
    LanguageSupport::currentLang() = languageFromText(language);

    paint(background, colorFor(ColorType::BackgroundDark));
    paint(textTitle, colorFor(ColorType::TextDefault));
    paint(textRateInfo, colorFor(ColorType::TextDefault));
    paint(buttonBack, colorFor(ColorType::ButtonDownload));
    paint(buttonRate, colorFor(ColorType::ButtonDownload));
    if (textTitle) textTitle->text = LanguageSupport::text(LanguageSupport::TEXT::TITLE_GAME_LIST);
    if (textRateInfo) textRateInfo->text = LanguageSupport::text(LanguageSupport::TEXT::TEXT_RATE_GAME);

    // Rectangles are read from a fresh layout: the panel may have been hidden since the last one.
    layoutNow();
    simit::Rect panelRect;
    if (basePanel)
        if (auto* rt = basePanel->getComponent<simit::RectTransform>()) panelRect = rt->rect();
    // A panel of 1920 by 1080 gets two cards per row, one of 1080 by 1920 gets one, and so does a
    // square one.
    const std::size_t cardsPerRow = panelRect.width > panelRect.height ? 2 : 1;

    PexaGameList& list = gameList ? *gameList : PexaGameList::Instance();
    shownIds = list.gameIdList();
    shownCardsPerRow = cardsPerRow;
    // The first cards now, the rest a few a frame (onFrame): no frame builds a long catalogue whole.
    addCards(kCardsAtOnce);
    // Back to the start, so cards left from an earlier showing are filled again with the new
    // language and ids. The cards must exist by now, as fillCards stops at the last one made.
    filledCards = 0;
    fillCards();

    if (basePanel) basePanel->setActive(true);
    ShowPanel();
}

}  // namespace Pexa::GameList

// PanelPexaGameList: the panel that lists the other games, one or two cards
// per row (two when the panel is wider than tall), under a title, with a
// rating request, a rate button and a back button (bound by the panel's
// builder to RateGame and HidePanel). It starts hidden one canvas height
// below its place; ShowGames fills it and slides it up, HidePanel slides it
// down and then calls the close action of the last ShowGames once. The slide
// advances in physics steps. Cards are made only while fewer exist than
// games and are refilled on every ShowGames; a long list gets its first
// kCardsAtOnce cards within ShowGames and the rest kCardsPerFrame a frame.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/language.h"
#include "catalogue/panel_pexa_base.h"
#include "catalogue/panel_pexa_game_detail.h"
#include "catalogue/pexa_game_list.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace Pexa::GameList {

class PanelPexaGameList : public PanelPexaBase {
public:
    simit::TemplateRef templateGameDetail;  // scene: root with PanelPexaGameDetail and an AspectRatioFitter
    simit::TemplateRef templateGameRow;     // scene: root with an AspectRatioFitter and a Row layout

private:
    simit::Ref<simit::Image> background;

public:
    simit::Ref<simit::Text> textTitle;                 // scene
    simit::Ref<simit::Text> textRateInfo;              // scene
    simit::Ref<simit::Image> buttonRate;               // scene
    simit::Ref<simit::Image> buttonBack;               // scene
    simit::Ref<simit::RectTransform> scrollAreaContainer;  // scene
    simit::Ref<simit::GameObject> basePanel;           // scene
    simit::Ref<PexaGameList> gameList;

private:
    std::vector<simit::Ref<PanelPexaGameDetail>> gameDetailList;
    float posHidden = 0;
    float posShown = 0;
    bool isClosing = false;
    float animationDuration = 0.5f;
    float animationRemainingTime = 0;
    std::function<void()> closeCallback;
    // What the last ShowGames shows, and how far its cards are made and filled.
    std::vector<std::string> shownIds;
    std::size_t shownCardsPerRow = 1;
    std::size_t filledCards = 0;

public:
    // Cards made within ShowGames itself, then per frame until every game has one.
    static constexpr std::size_t kCardsAtOnce = 12;
    static constexpr std::size_t kCardsPerFrame = 6;

    // Fills the panel in `language` ("en", "tr", ...; anything else shows
    // English) and slides it in; `closeCallback` runs once the next closing slide ends.
    void ShowGames(const std::string& language, std::function<void()> closeCallback);
    void ShowPanel();
    void HidePanel();
    // True while the panel stands in its place: shown, its opening slide ended, no closing one begun.
    bool isOpen() const;
    // Runs `callback` now when the catalogue has loaded, else when its load finds another game.
    void SetGamesLoadingCallback(std::function<void()> callback);
    // Opens the host game's own store link.
    void RateGame();

    // For tests and the start scene: the cards made so far.
    std::size_t cardCount() const { return gameDetailList.size(); }
    const std::vector<simit::Ref<PanelPexaGameDetail>>& cards() const { return gameDetailList; }

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    // Makes and fills the cards a long list still lacks, a few a frame, and keeps the
    // content as tall as its rows are now (the view may have changed its width since).
    void onFrame() override;

private:
    float canvasHeight() const;  // of the canvas the panel is on; 0 when it is on none
    void addRow(std::size_t cardsPerRow, std::size_t cardsWanted);
    // Up to `howMany` more cards (whole rows), laid out at once.
    void addCards(std::size_t howMany);
    // Fills the cards made since the last fill, asks for their pictures, and sets the content's height.
    void fillCards();
    void fitContentToRows();
};

// The language a ShowGames text names: exact and case-sensitive "en"/"EN" ... "az"/"AZ", else NONE.
LANGUAGE languageFromText(const std::string& text);

}  // namespace Pexa::GameList

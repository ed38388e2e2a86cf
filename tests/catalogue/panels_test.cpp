// The panel list and its cards on the real templates: rows of one or two
// cards with fillers, the content height, refills without new cards, the
// slide in physics steps with its close action once, texts, colours,
// pictures, and the share, download and rate buttons.
#include <gtest/gtest.h>

#include "app/catalogue_templates.h"
#include "catalogue/language_support.h"
#include "catalogue/panel_pexa_game_list.h"
#include "catalogue_world.h"
#include "platform/ui.h"
#include "test_pictures.h"

namespace PG = Pexa::GameList;
using catalogue_test::CatalogueWorld;
using catalogue_test::Game;
using catalogue_test::replyJson;
using simit::LogLevel;

namespace {

// All six differ, so a widget that took the colour of another key fails its comparison.
const simit::Color kDark{0.1f, 0.1f, 0.2f, 1}, kLight{0.9f, 0.9f, 0.8f, 1}, kText{0.2f, 0.2f, 0.2f, 1},
    kButtonText{1, 1, 1, 1}, kDownload{0.1f, 0.6f, 0.2f, 1}, kShare{0.2f, 0.3f, 0.8f, 1};

// The engine exists as soon as the fixture is built; open() then chooses the games and the screen.
// Tests that need no panel use the world directly.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { setColours(); }

    static void setColours() {
        using C = PG::ColorType;
        PG::PanelPexaBase::SetColorForKey(C::BackgroundDark, kDark);
        PG::PanelPexaBase::SetColorForKey(C::BackgroundLight, kLight);
        PG::PanelPexaBase::SetColorForKey(C::TextDefault, kText);
        PG::PanelPexaBase::SetColorForKey(C::TextButton, kButtonText);
        PG::PanelPexaBase::SetColorForKey(C::ButtonDownload, kDownload);
        PG::PanelPexaBase::SetColorForKey(C::ButtonShare, kShare);
    }

    // The catalogue with `games` loaded, and the panel list on a canvas of a screen of that size.
    void open(const std::vector<Game>& games, int width = 720, int height = 1280) {
        // The reply has to be in place before the first frame, because the start-up step of the
        // catalogue begins the load.
        world.serveCatalogue(replyJson(games));
        // Each picture request gets the same image, 8 by 4 pixels, whatever game or language it
        // asks for.
        world.server.on("/image", simit::test::LoopbackReply::text(
                                      catalogue_test::pictureReply(catalogue_test::pngBytes(8, 4))));
        // Set before the scene is built, since the canvas height and the number of cards in a row
        // follow from the screen.
        world.engine->screen().width = width;
        world.engine->screen().height = height;
        // The panel is built from these templates, so they must be registered before the scene is
        // assembled.
        simit::app::registerCatalogueTemplates(world.engine->resources());
        world.engine->assemble([&](simit::Scene& s) {
            s.createObject("PexaGameList").addComponent<PG::PexaGameList>(world.folder.path());
            simit::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<simit::Canvas>();
            canvas.addComponent<simit::RectTransform>();
            // The scene owns the panel; this pointer is good only as long as the world's engine
            // keeps that scene.
            panel = &simit::app::buildCatalogueListPanel(s, canvas.transform(), world.engine->resources());
        });
        world.frames(1);
        // A fatal failure inside a helper leaves the helper only, so after a failed load the test
        // itself would still go on.
        ASSERT_TRUE(world.runUntil([] { return PG::PexaGameList::Instance().isLoadingCompleted; }));
        // Drops the lines of the load, so a test sees only what its own actions log.
        world.log.clear();
    }

    int objectsNamed(const std::string& name) const {
        int n = 0;
        // Objects waiting to be destroyed still stand in the scene's list, so they are left out of
        // the count.
        for (const auto& o : world.engine->scene().objects()) n += o->name() == name && !o->isPendingDestroy();
        return n;
    }
    float panelY() const { return panel->basePanel->transform().localPosition().y; }
    // One physics step per frame.
    void step() { world.engine->frame(0.02f); }

    CatalogueWorld world;
    PG::PanelPexaGameList* panel = nullptr;
};

// The first entry is the host game itself and gets no card, which leaves three. Only tea has
// Turkish texts, and the Android link of dice must be refused.
const std::vector<Game> kGames = {
    {.id = "simit", .texts = {{"en", "Simit", "Us"}}, .android = "market://details?id=com.pexa.simit"},
    {.id = "tea", .texts = {{"en", "Tea", "Pour tea"}, {"tr", "\u00C7ay", "\u00C7ay d\u00F6k"}}},
    {.id = "chess", .texts = {{"en", "Chess", "Play"}}},
    {.id = "dice", .texts = {{"en", "Dice", "Roll"}}, .android = "javascript:alert(1)"},
};

TEST_F(PanelTest, StartsHiddenOneCanvasHeightBelow) {
    open(kGames);
    EXPECT_FALSE(panel->basePanel->activeSelf());
    // The canvas is 400 units wide, so on 720 by 1280 pixels it is 400 * 1280 / 720, about 711
    // units high, and the hidden panel lies that far down.
    EXPECT_NEAR(panelY(), -400.0f * 1280 / 720, 0.01f);
}

// Follows each card up to its row and each row up to the scroll area, and adds up the row heights
// to compare them with the content height.
TEST_F(PanelTest, PortraitRowsHoldOneCardEach) {
    open(kGames);
    panel->ShowGames("en", nullptr);
    EXPECT_EQ(panel->cardCount(), 3u);
    EXPECT_EQ(objectsNamed("PexaGameRow"), 3);
    EXPECT_EQ(objectsNamed("Filler"), 0);
    EXPECT_TRUE(panel->basePanel->activeSelf());
    float sum = 0;
    for (const auto& card : panel->cards()) {
        const auto* row = card->transform().parent();
        ASSERT_NE(row, nullptr);
        // The row takes its height from its width through this ratio, so with one card it must be
        // the ratio of a card.
        EXPECT_FLOAT_EQ(row->gameObject().getComponent<simit::AspectRatioFitter>()->aspectRatio,
                        simit::app::kGameCardAspect);
        EXPECT_EQ(row->parent(), &panel->scrollAreaContainer->transform());
        EXPECT_EQ(card->transform().localScale(), simit::Vector3(1, 1, 1));
        const float h = card->gameObject().getComponent<simit::RectTransform>()->rect().height;
        EXPECT_GT(h, 50.0f);
        const float rowHeight = row->gameObject().getComponent<simit::RectTransform>()->rect().height;
        EXPECT_GT(rowHeight, h) << "the row holds its card with a margin";
        sum += rowHeight;
    }
    // The content is as tall as its rows, so the last card's bottom scrolls into view.
    EXPECT_NEAR(panel->scrollAreaContainer->sizeDelta().y, sum, 0.01f);
    // The cards keep the catalogue's order with the host game left out, so tea, the second entry,
    // comes first.
    EXPECT_EQ(panel->cards()[0]->textTitle->text, "Tea");
    EXPECT_EQ(panel->cards()[2]->textTitle->text, "Dice");
}

// Three cards in rows of two need two rows, and the free place in the second is taken by one
// filler.
TEST_F(PanelTest, LandscapeRowsHoldTwoCardsAndAFiller) {
    open(kGames, 1280, 720);
    panel->ShowGames("en", nullptr);
    EXPECT_EQ(panel->cardCount(), 3u);
    EXPECT_EQ(objectsNamed("PexaGameRow"), 2);
    EXPECT_EQ(objectsNamed("Filler"), 1);
    const auto& cards = panel->cards();
    EXPECT_EQ(cards[0]->transform().parent(), cards[1]->transform().parent());
    EXPECT_NE(cards[1]->transform().parent(), cards[2]->transform().parent());
    // A row of two cards is twice as wide for the same height, hence the doubled ratio.
    EXPECT_FLOAT_EQ(cards[0]->transform().parent()->gameObject().getComponent<simit::AspectRatioFitter>()->aspectRatio,
                    2 * simit::app::kGameCardAspect);
    // The filler keeps the last card at the width of the others.
    const auto& r0 = cards[0]->gameObject().getComponent<simit::RectTransform>()->rect();
    const auto& r2 = cards[2]->gameObject().getComponent<simit::RectTransform>()->rect();
    EXPECT_NEAR(r0.width, r2.width, 0.01f);
    // The content is as tall as its two rows, not as the three cards stacked.
    const auto rowHeight = [](const auto& card) {
        // The parameter is auto, so the type of the card is dependent and the compiler needs the
        // word template before the call.
        return card->transform().parent()->gameObject().template getComponent<simit::RectTransform>()->rect().height;
    };
    // Cards 0 and 2 stand for the two rows; card 1 shares its row with card 0, and counting it
    // would add that height twice.
    EXPECT_NEAR(panel->scrollAreaContainer->sizeDelta().y, rowHeight(cards[0]) + rowHeight(cards[2]), 0.01f);
}

TEST_F(PanelTest, ASecondShowGamesMakesNoNewCardsAndRefillsThem) {
    open(kGames);
    panel->ShowGames("en", nullptr);
    world.settle();
    // Kept as the base for the count after the second call; the first call asked for one picture
    // per card.
    const int requests = world.server.requests("/image");
    EXPECT_EQ(requests, 3);
    panel->ShowGames("tr", nullptr);
    EXPECT_EQ(panel->cardCount(), 3u);
    EXPECT_EQ(objectsNamed("PexaGameRow"), 3);
    // Counted in the scene and not only in the panel's list, so cards left behind by a refill
    // would be found.
    EXPECT_EQ(objectsNamed("PexaGameDetail"), 3);
    EXPECT_EQ(panel->cards()[0]->textTitle->text, "\u00C7ay");
    EXPECT_EQ(panel->cards()[0]->textDetail->text, "\u00C7ay d\u00F6k");
    EXPECT_EQ(panel->cards()[1]->textTitle->text, "Chess");
    // "tr" pictures for tea are new; the others fall back to the stored "en" ones,
    // read back on a worker and shown a frame or so later.
    world.settle();
    EXPECT_TRUE(panel->cards()[1]->imageGame->gameObject().activeSelf());
    // Only tea has a Turkish text, so one request is added; chess and dice must not ask the server
    // again.
    EXPECT_EQ(world.server.requests("/image"), requests + 1);
}

TEST_F(PanelTest, ALongListGetsItsFirstCardsAtOnceAndTheRestAFewAFrame) {
    std::vector<Game> games = {{.id = "simit"}};
    // Chosen so that the rest takes four frames, three of them full and the last with a single
    // card. This catches a fill that drops an incomplete group.
    const std::size_t n = PG::PanelPexaGameList::kCardsAtOnce + 3 * PG::PanelPexaGameList::kCardsPerFrame + 1;
    for (std::size_t i = 0; i < n; ++i) games.push_back({.id = "game" + std::to_string(i)});
    open(games);
    panel->ShowGames("en", nullptr);
    // No frame has run since ShowGames, so these cards must come from the call itself.
    EXPECT_EQ(panel->cardCount(), PG::PanelPexaGameList::kCardsAtOnce);
    world.frames(1);
    EXPECT_EQ(panel->cardCount(), PG::PanelPexaGameList::kCardsAtOnce + PG::PanelPexaGameList::kCardsPerFrame);
    // Together with the frame before, six frames have run where four are enough.
    world.frames(5);
    ASSERT_EQ(panel->cardCount(), n);
    EXPECT_EQ(objectsNamed("PexaGameDetail"), static_cast<int>(n));
    // One more frame lets the layout take in the cards that were added last.
    world.frames(1);
    const float rowHeight = panel->cards().back()->transform().parent()->gameObject()
                                .getComponent<simit::RectTransform>()->rect().height;
    // The allowance is wider than in the short lists because the rounding of many row heights adds
    // up.
    EXPECT_NEAR(panel->scrollAreaContainer->sizeDelta().y, rowHeight * static_cast<float>(n), 0.5f);
    EXPECT_EQ(panel->cards().back()->textTitle->text, "Name");
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.server.requests("/image"), static_cast<int>(n)) << "every card asks for its picture";
    for (const auto& card : panel->cards()) EXPECT_TRUE(card->imageGame->gameObject().activeSelf());
}

TEST_F(PanelTest, NoOtherGamesGivesAnEmptyPanelThatStillSlidesIn) {
    open({{.id = "simit"}});
    panel->ShowGames("en", nullptr);
    EXPECT_EQ(panel->cardCount(), 0u);
    EXPECT_EQ(objectsNamed("PexaGameRow"), 0);
    EXPECT_FLOAT_EQ(panel->scrollAreaContainer->sizeDelta().y, 0);
    // 25 steps of 0.02 s make up the 0.5 s of the slide.
    for (int i = 0; i < 25; ++i) step();
    EXPECT_FLOAT_EQ(panelY(), 0);
}

// Follows the panel step by step: in, out with its close action, and out once more from the hidden
// state.
TEST_F(PanelTest, SlideRunsInPhysicsStepsAndClosesOnceAtTheStepThatReachesZero) {
    open(kGames);
    int closed = 0;
    panel->ShowGames("en", [&] { ++closed; });
    const float hidden = panelY();
    step();
    // One step covers 0.02 / 0.5 = 0.04 of the way, so 96 percent of the distance is left: about
    // -683 of -711.
    EXPECT_NEAR(panelY(), hidden * (1 - 0.04f), 0.01f);  // 0.02 s of 0.5 s
    for (int i = 1; i < 25; ++i) step();
    EXPECT_FLOAT_EQ(panelY(), 0);

    panel->HidePanel();
    int stepsTaken = 0;
    // The limit of 40 ends the loop if the close action never runs; the count below then fails
    // instead of the test hanging.
    while (closed == 0 && stepsTaken < 40) {
        step();
        ++stepsTaken;
    }
    EXPECT_EQ(stepsTaken, 25);
    EXPECT_FLOAT_EQ(panelY(), hidden);
    EXPECT_TRUE(panel->basePanel->activeSelf());  // parked, not deactivated
    // Further steps after the end must neither move on nor run the close action a second time.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(closed, 1);

    // Hiding a hidden panel: it appears shown and slides out, with no close action.
    panel->HidePanel();
    step();
    // The slide starts from the shown place at 0, so after one step the panel is 4 percent of the
    // way down, about -28.
    EXPECT_NEAR(panelY(), hidden * 0.04f, 0.01f);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(closed, 1);
}

TEST_F(PanelTest, TextsAndColoursFollowTheLanguage) {
    open(kGames);
    panel->ShowGames("tr", nullptr);
    // ShowGames sets the language of the whole catalogue, which is why the title, the cards and
    // the buttons change together.
    EXPECT_EQ(PG::LanguageSupport::currentLang(), PG::LANGUAGE::TR);
    EXPECT_EQ(panel->textTitle->text, "D\u0130\u011EER OYUNLARIMIZ");
    EXPECT_EQ(panel->textTitle->color, kText);
    EXPECT_EQ(panel->basePanel->getComponent<simit::Image>()->color, kDark);
    // The back button has no colour key of its own among the six and takes the one for downloads.
    EXPECT_EQ(panel->buttonBack->color, kDownload);
    const auto& card = panel->cards()[0];
    EXPECT_EQ(card->textButtonShare->text, "PAYLA\u015E");
    EXPECT_EQ(card->textButtonDownload->text, "\u0130ND\u0130R");
    EXPECT_EQ(card->textButtonShare->color, kButtonText);
    EXPECT_EQ(card->buttonShare->color, kShare);
    EXPECT_EQ(card->buttonDownload->color, kDownload);
    EXPECT_EQ(card->gameObject().getComponent<simit::Image>()->color, kLight);

    // Upper and lower case codes are both taken, but a longer word is not cut down to a code:
    // "english" gives NONE, as an empty text does.
    const std::pair<const char*, PG::LANGUAGE> languages[] = {
        {"EN", PG::LANGUAGE::EN}, {"az", PG::LANGUAGE::AZ}, {"It", PG::LANGUAGE::NONE},
        {"english", PG::LANGUAGE::NONE}, {"", PG::LANGUAGE::NONE},
    };
    for (const auto& [text, lang] : languages) EXPECT_EQ(PG::languageFromText(text), lang) << text;
}

TEST_F(PanelTest, PicturesArriveOnTheirCards) {
    open(kGames);
    panel->ShowGames("en", nullptr);
    const auto& card = panel->cards()[0];
    EXPECT_FALSE(card->imageGame->gameObject().activeSelf());  // hidden until it arrives
    ASSERT_TRUE(world.runUntil([&] { return card->imageGame->gameObject().activeSelf(); }));
    const auto& sprite = card->imageGame->sprite;
    ASSERT_TRUE(sprite);
    // The sprite covers the whole picture, so its size is that of the 8 by 4 image that the server
    // sends.
    EXPECT_EQ(sprite->rect, simit::Vector4(0, 0, 8, 4));
    EXPECT_EQ(sprite->pivot, simit::Vector2(0.5f, 0.5f));
}

TEST_F(PanelTest, ShareCarriesTheStoredPictureNameAndShareText) {
    open(kGames);
    panel->ShowGames("en", nullptr);
    // The picture must be stored before the share, or there would be no file to attach.
    world.settle();
    panel->cards()[0]->TappedButtonShare();
    // A tap only prepares the share; the request goes out when the frame ends, so the list is
    // still empty here.
    EXPECT_TRUE(world.share->calls().empty());  // at the end of the frame
    world.frames(1);
    ASSERT_EQ(world.share->calls().size(), 1u);
    const auto& call = world.share->calls()[0];
    EXPECT_EQ(call.request.subject, "Tea");
    EXPECT_EQ(call.request.text,
              "iOS: https://apps.itunes.apple.com/app/id1\r\nAndroid: https://play.example/store/apps/details?id=com.example");
    // The name is built from the id and the language code, the same form that picturePath() gives.
    EXPECT_EQ(call.request.filePath, world.imagesPath() + "/tea_en.png");
    EXPECT_TRUE(call.fileAttached);
    EXPECT_TRUE(world.log.has(LogLevel::Info, call.request.text));
    EXPECT_TRUE(world.log.has(LogLevel::Info, "Share result: Shared, selected app: headless"));

    // With a language outside the list the code is "none": no such file, texts only.
    panel->ShowGames("xx", nullptr);
    world.settle();
    panel->cards()[0]->TappedButtonShare();
    world.frames(1);
    ASSERT_EQ(world.share->calls().size(), 2u);
    // The path is passed on although no such file exists; the share sheet reports that nothing was
    // attached, and the texts still go out.
    EXPECT_EQ(world.share->calls()[1].request.filePath, world.imagesPath() + "/tea_none.png");
    EXPECT_FALSE(world.share->calls()[1].fileAttached);
    EXPECT_EQ(world.share->calls()[1].request.subject, "Tea");
}

TEST_F(PanelTest, DownloadAndRateOpenOnlyStoreLinks) {
    open(kGames);
    panel->ShowGames("en", nullptr);
    panel->cards()[0]->TappedButtonDownload();
    // Card 2 is dice, as the host game has no card. Its link comes from the downloaded data and
    // must end in an error line, not in an opened address.
    panel->cards()[2]->TappedButtonDownload();  // "javascript:" from the data
    // Opens the link of the entry whose id is the host's, which has no card in the list.
    panel->RateGame();
    EXPECT_EQ(world.opener->opened(),
              (std::vector<std::string>{"market://details?id=com.example", "market://details?id=com.pexa.simit"}));
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "\"javascript:alert(1)\" is not opened"));
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Info, "_id: simit"));
}

TEST_F(PanelTest, WithoutAStoreAppTheStoresWebPagesAreOpened) {
    // A desktop or a browser: no handler for the store apps' own schemes.
    auto desktop = std::make_shared<simit::HeadlessUrlOpener>(false);
    // Takes the place of the opener that the world provided, so the results are read from desktop
    // and not from world.opener.
    world.engine->provide<simit::UrlOpener>(desktop);
    struct Case {
        std::string link;
        std::string opened;  // empty: nothing
    };
    const std::vector<Case> cases = {
        {"market://details?id=com.pexa.simit", "https://play.example/store/apps/details?id=com.pexa.simit"},
        {"itms-apps://itunes.apple.com/app/id1", "https://apps.itunes.apple.com/app/id1"},
        {"https://example.test/page", "https://example.test/page"},
        {"javascript:alert(1)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The opener is shared by all cases and keeps its list, so each case looks at the growth
        // and not at the total.
        const std::size_t before = desktop->opened().size();
        // The return value has to agree with what happened: true exactly where an address was
        // opened.
        EXPECT_EQ(PG::openStoreLink(c.link), !c.opened.empty());
        if (c.opened.empty()) {
            EXPECT_EQ(desktop->opened().size(), before);
        } else {
            ASSERT_EQ(desktop->opened().size(), before + 1);
            EXPECT_EQ(desktop->opened().back(), c.opened);
        }
    }
    // A store web prefix that is not a secure web address opens nothing.
    PG::CatalogueConfig config = PG::catalogueConfig();
    // Only one prefix is changed in the copy, so the refusal below comes from this value alone; a
    // file address is not a secure web page.
    config.androidWebPrefix = "file:///tmp/";
    PG::setCatalogueConfig(config);
    EXPECT_FALSE(PG::openStoreLink("market://details?id=x"));
    // Three of the four links in the table were opened, and the refused prefix adds no fourth.
    EXPECT_EQ(desktop->opened().size(), 3u);
    EXPECT_TRUE(world.log.hasContaining(LogLevel::Error, "has no secure web page"));
}

TEST_F(PanelTest, RateWithoutAHostEntryOpensNothing) {
    // The host's id is "simit", and this catalogue has no such entry, so there is no link to rate.
    open({{.id = "tea"}});
    panel->RateGame();
    EXPECT_TRUE(world.opener->opened().empty());
}

TEST_F(PanelTest, ButtonsAreBoundByTheTemplates) {
    open(kGames);
    panel->ShowGames("en", nullptr);
    simit::GameObject& card = panel->cards()[0]->gameObject();
    // Calls the action stored in the button, so the test fails if the template left it unbound;
    // the card's own method is not called directly.
    for (simit::Transform* child : card.transform().children())
        if (child->gameObject().name() == "ButtonDownload") child->gameObject().getComponent<simit::Button>()->onClick();
    EXPECT_EQ(world.opener->opened().size(), 1u);
    int closed = 0;
    panel->ShowGames("en", [&] { ++closed; });
    // Looks the button up by name among the children of the base panel and runs its bound action,
    // as a press would.
    auto pressBack = [&] {
        for (simit::Transform* child : panel->basePanel->transform().children())
            if (child->gameObject().name() == "ButtonBack") child->gameObject().getComponent<simit::Button>()->onClick();
    };
    pressBack();  // while it slides in: the slide goes on
    // 30 steps are more than the 25 a slide needs, so the panel has come to rest before its state
    // is checked.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(closed, 0);
    // The same press works now that the panel stands still, and the close action runs once the
    // slide out has ended.
    pressBack();
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(closed, 1);
}

TEST_F(PanelTest, LoadingListenerRunsAtOnceAfterTheLoadEvenForAnEmptyList) {
    // The only entry is the host game, so the load is complete while there is nothing to show.
    open({{.id = "simit"}});
    int called = 0;
    // No frame runs between this call and the check, so the listener must be called from inside
    // it.
    panel->SetGamesLoadingCallback([&] { ++called; });
    EXPECT_EQ(called, 1);
}

// Uses no fixture, because that would set all colours first. The world sets the host id in its
// constructor, so it has to be cleared here.
TEST(PanelInputs, MissingInputsAreReportedAtEveryPanelStart) {
    CatalogueWorld world;
    PG::PanelPexaBase::currentGameId().reset();
    // One colour out of six is set, which must still count as incomplete.
    PG::PanelPexaBase::SetColorForKey(PG::ColorType::BackgroundDark, kDark);
    world.serveCatalogue(replyJson({{.id = "a"}, {.id = "b"}}));
    simit::app::registerCatalogueTemplates(world.engine->resources());
    PG::PanelPexaGameList* panel = nullptr;
    int loaded = 0;
    world.engine->assemble([&](simit::Scene& s) {
        s.createObject("PexaGameList").addComponent<PG::PexaGameList>(world.folder.path());
        simit::GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<simit::Canvas>();
        canvas.addComponent<simit::RectTransform>();
        panel = &simit::app::buildCatalogueListPanel(s, canvas.transform(), world.engine->resources());
    });
    panel->SetGamesLoadingCallback([&] { ++loaded; });  // before the load: runs when it finds games
    world.frames(1);
    // One error for the missing id and one for the colours, both from the start of the list panel.
    EXPECT_EQ(world.log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.log.has(LogLevel::Error, "Game ID is not set"));
    EXPECT_TRUE(world.log.has(LogLevel::Error, "Colors are not set properly"));
    ASSERT_TRUE(world.runUntil([] { return PG::PexaGameList::Instance().isLoadingCompleted; }));
    EXPECT_EQ(loaded, 1);
    world.log.clear();
    panel->ShowGames("en", nullptr);
    world.frames(1);  // each new card runs the base start-up step
    // Without a host id neither game is left out, so there are two new cards, and each reports the
    // same two errors: 2 * 2 = 4.
    EXPECT_EQ(world.log.count(LogLevel::Error), 4u);
}

}  // namespace

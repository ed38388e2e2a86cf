// The other-games button in a whole session: hidden at launch, shown and
// faded in once the catalogue, served by a loopback server, has loaded.
#include <chrono>
#include <thread>

#include "support/scenario_fixture.h"
#include "catalogue/panel_pexa_game_list.h"
#include "catalogue/pexa_game_list.h"
#include "catalogue/language_support.h"
#include "services/game_texts.h"
#include "platform/headless/headless_share.h"
#include "platform/headless/headless_url_opener.h"
#include "support/loopback_http_server.h"

using simit::GameObject;

namespace scenario {
namespace {

// The catalogue as the service writes it: this game and one other.
constexpr const char* kCatalogue =
    R"([{"_id":"simit","android":"market://details?id=com.pexa.simit","ios":"itms-apps://itunes.apple.com/app/id1",)"
    R"("rowid":{"$numberInt":"1"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Simit","detail":"Bagels"}}},)"
    R"({"_id":"cay-ocagi","android":"market://details?id=com.pexa.cay","ios":"itms-apps://itunes.apple.com/app/id2",)"
    R"("rowid":{"$numberInt":"2"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Tea","detail":"Tea house"}}}])";

// The object of that name at or under `t` (tests find the menu's controls by their names).
GameObject* namedUnder(simit::Transform& t, const std::string& name) {
    // The object itself is tested before its children, so the search runs depth first and the
    // first match in tree order wins. A subtree without the name gives null, which callers must
    // check before use.
    if (t.gameObject().name() == name) return &t.gameObject();
    for (simit::Transform* k : t.children())
        if (GameObject* found = namedUnder(*k, name)) return found;
    return nullptr;
}

// Runs each test against its own loopback server, with a good catalogue as the default reply.
// SetUp puts the server's address into the settings, and launch() comes later in each test body,
// so a test can still swap the reply, the settings or the seams before the game starts.
class CatalogueScenario : public ScenarioFixture {
protected:
    simit::test::LoopbackHttpServer server;

    void SetUp() override {
        ScenarioFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start is reported once with its own error and not as a missing button.
        ASSERT_TRUE(server.running()) << server.error();
        // The default reply; a test that registers the same path again before launch() gets its
        // own reply served instead.
        server.on("/rawdata", simit::test::LoopbackReply::text(kCatalogue));
        settings.set("catalogue.base_url", server.url());
    }
    // Both the container and the image's own object must be active with all their parents; either
    // one alone could be on while the player sees no button.
    bool buttonShown() const {
        return menu->containerButtonPexaGames->activeInHierarchy() &&
               menu->imageButtonPexaGames->gameObject().activeInHierarchy();
    }
};

// Holds the reply back so that the hidden state can be seen first, then follows the fade by
// counting the tweens on the button's image.
TEST_F(CatalogueScenario, OtherGamesButtonAppearsOnceTheCatalogueHasLoaded) {
    server.on("/rawdata", [](const simit::test::LoopbackRequest&) {
        auto r = simit::test::LoopbackReply::text(kCatalogue);
        r.delay = std::chrono::milliseconds(300);  // the menu is up before the catalogue arrives
        return r;
    });
    launch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(buttonShown());
    simit::Image* image = menu->imageButtonPexaGames.get();
    // The baseline is taken while the button is still hidden. Later counts are compared with it,
    // so the endless pulse cancels out and one extra tween can only be the fade.
    const int pulseOnly = engine->tweens().countFor(image);
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the button never showed";
    // Exactly one request: the catalogue is neither fetched twice nor asked for again while the
    // slow reply is pending.
    EXPECT_EQ(server.requests("/rawdata"), 1);
    // Shown with a fade of its own toward full opacity, which is over after half a second
    // (the endless pulse goes on).
    EXPECT_EQ(engine->tweens().countFor(image), pulseOnly + 1) << "the fade-in starts with the showing";
    // The two waits bracket the end of the fade: at 0.45 s it must still run, and at 0.45 + 0.1 =
    // 0.55 s it must be gone.
    seconds(0.45f);
    EXPECT_EQ(engine->tweens().countFor(image), pulseOnly + 1) << "still fading in";
    seconds(0.1f);
    EXPECT_EQ(engine->tweens().countFor(image), pulseOnly) << "the fade-in is over after 0.5 s";
    EXPECT_TRUE(menu->panelPexaGameList->gameList->thisGameData) << "this game's own entry";
}

// A server error with a body that is not JSON must leave the menu as it was, without the button.
TEST_F(CatalogueScenario, NoButtonWhenTheCatalogueCannotBeHad) {
    server.on("/rawdata", simit::test::LoopbackReply::text("oops", 500));
    launch();
    ASSERT_FALSE(HasFatalFailure());
    // The completed flag is raised after a failed load too. Waiting for it matters, because the
    // button is also hidden before the load ends and the check below would then prove nothing.
    ASSERT_TRUE(playUntilReal([&] { return menu->panelPexaGameList->gameList->isLoadingCompleted; }));
    seconds(1);
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(gc->gameState, State::Menu);
}

TEST_F(CatalogueScenario, TapsOnTheOpenPanelNeverReachThePlayButtonBehindIt) {
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the button never showed";
    ASSERT_TRUE(waitForCover());
    // Taken before the panel opens, because opening it moves the play button away and deactivates
    // it.
    const simit::Vector2 playAt = playButtonPoint();
    tapUi(*menu->imageButtonPexaGames->gameObject().getComponent<simit::RectTransform>());
    seconds(1.5f);  // the 3D objects slide away, then the panel slides in
    GameObject* base = menu->panelPexaGameList->basePanel.get();
    ASSERT_TRUE(base->activeInHierarchy());
    EXPECT_FALSE(menu->playButton->activeInHierarchy()) << "the slid-away play button is still in reach";
    EXPECT_FALSE(menu->cayBardagi->activeInHierarchy());

    // Where the play button stood, and across the panel's lower part.
    const simit::Rect r = base->getComponent<simit::RectTransform>()->rect();
    // Ten taps in all: the old place of the play button, then a grid of three columns and three
    // rows. Canvas y grows upward, so the fractions 0.25 to 0.45 lie below the panel's middle.
    std::vector<simit::Vector2> points = {playAt};
    for (float fx : {0.2f, 0.5f, 0.8f})
        for (float fy : {0.25f, 0.35f, 0.45f})
            points.push_back(simit::UiSystem::canvasToScreen({r.x + r.width * fx, r.y + r.height * fy},
                                                             engine->screen()));
    for (const simit::Vector2 p : points) {
        SCOPED_TRACE(testing::Message() << "tap at " << p.x << "," << p.y);
        tapScreen(p);
        frames(3);
        // The sound count is not cleared after the panel was opened, so zero also says that the
        // opening tap did not make the play button's sound.
        EXPECT_EQ(plays(kTap), 0) << "a tap on the panel started a run";
        EXPECT_TRUE(menu->isMenuEnabled());
    }
    // Leaves time for a run started by one of the taps to show up as a changed state.
    seconds(1.5f);
    EXPECT_EQ(gc->gameState, State::Menu);

    // Closed, the play button comes back and starts a run again.
    GameObject* back = nullptr;
    // Only direct children of the base panel are looked at, so the back button has to stay
    // directly under it.
    for (auto* t : base->transform().children())
        if (t->gameObject().name() == "ButtonBack") back = &t->gameObject();
    ASSERT_NE(back, nullptr);
    tapUi(*back->getComponent<simit::RectTransform>());
    seconds(1.2f);
    EXPECT_TRUE(menu->playButton->activeInHierarchy());
    ASSERT_TRUE(startRun());
}

TEST_F(CatalogueScenario, KeysOpenThePanelAndBackClosesIt) {
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the button never showed";
    ASSERT_TRUE(waitForCover());
    auto* open = menu->imageButtonPexaGames->gameObject().getComponent<simit::Button>();
    ASSERT_TRUE(walkTo(*open)) << "the arrows cannot reach the other-games button";
    press(simit::NavCommand::Activate);
    seconds(1.5f);
    GameObject* base = menu->panelPexaGameList->basePanel.get();
    // A local y of 0 is the panel's place when open; closed, it lies below -100.
    ASSERT_NEAR(base->transform().localPosition().y, 0, 1) << "the panel did not open";
    // Inside the panel the focus reaches only the panel's own controls.
    for (simit::NavCommand n : {simit::NavCommand::Up, simit::NavCommand::Left, simit::NavCommand::Down}) {
        press(n);
        // Must be fatal, since the next line dereferences the focused control.
        ASSERT_NE(focused(), nullptr);
        EXPECT_TRUE(focused()->gameObject().transform().isChildOf(&base->transform())) << focused()->gameObject().name();
    }
    press(simit::NavCommand::Back);
    seconds(1.2f);
    EXPECT_LT(base->transform().localPosition().y, -100) << "Back did not close the panel";
    EXPECT_TRUE(menu->playButton->activeInHierarchy());
    EXPECT_EQ(gc->gameState, State::Menu);
}

// Back (Escape, B, the browser's back gesture) closes the panel once it stands in its place,
// and leaves a sliding one alone (a press then would restart the slide from the far end).
TEST_F(CatalogueScenario, BackClosesThePanelOnceItStands) {
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the button never showed";
    ASSERT_TRUE(waitForCover());
    // The panel is used by reference throughout, so isOpen() is asked of the same object that the
    // button opens.
    Pexa::GameList::PanelPexaGameList& panel = *menu->panelPexaGameList;
    EXPECT_FALSE(panel.isOpen()) << "open before it was ever shown";
    tapUi(*menu->imageButtonPexaGames->gameObject().getComponent<simit::RectTransform>());
    GameObject* base = panel.basePanel.get();
    // Standing means active and within one unit of y 0. It is worked out from the transform alone,
    // so that isOpen() can be checked against it independently.
    auto standing = [&] { return base->activeSelf() && std::abs(base->transform().localPosition().y) < 1; };
    // Waits until the panel is active and has risen above y -600, so the loop below begins with
    // the slide under way.
    ASSERT_TRUE(playUntil([&] { return base->activeSelf() && base->transform().localPosition().y > -600; }, 200))
        << "the panel did not start to slide in";
    int slidingFrames = 0;
    // The loop steps no frames itself: it relies on press() to advance the game, and the limit of
    // 120 ends it if the panel never arrives. Had any of these Back presses restarted the slide,
    // the panel would not get to its place.
    for (; !standing() && slidingFrames < 120; ++slidingFrames) {
        ASSERT_FALSE(panel.isOpen()) << "open while it slides in, at y " << base->transform().localPosition().y;
        press(simit::NavCommand::Back);
    }
    ASSERT_TRUE(standing()) << "the panel did not arrive";
    // Guards against an empty proof: a panel already in place would skip the loop, and no Back
    // would have been sent during a slide.
    EXPECT_GT(slidingFrames, 5);
    ASSERT_TRUE(panel.isOpen());

    press(simit::NavCommand::Back);
    // Checked before any more time is played: the panel stops counting as open when the closing
    // starts, not when the slide ends.
    EXPECT_FALSE(panel.isOpen()) << "closing is not open";
    seconds(1.2f);
    EXPECT_LT(base->transform().localPosition().y, -100) << "back did not close the panel";
    EXPECT_TRUE(menu->playButton->activeInHierarchy());
    EXPECT_EQ(gc->gameState, State::Menu);
}

TEST_F(CatalogueScenario, TheLanguageSettingChoosesTheGamesTextsAndThePanels) {
    // Set before launch(), as the score labels are already expected in Turkish right after it.
    settings.set("language", "tr");
    launch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text(menu->textScoreBest), "En iyi: 0");
    EXPECT_EQ(text(menu->textScoreLast), "Skor: 0");
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the button never showed";
    ASSERT_TRUE(waitForCover());
    tapUi(*menu->imageButtonPexaGames->gameObject().getComponent<simit::RectTransform>());
    seconds(1.5f);
    // The menu's labels and the panel's title are checked separately, along with the panel's own
    // language value, so one setting has to reach both.
    EXPECT_EQ(text(menu->panelPexaGameList->textTitle), "DİĞER OYUNLARIMIZ");
    EXPECT_EQ(Pexa::GameList::LanguageSupport::currentLang(), Pexa::GameList::LANGUAGE::TR);
}

TEST_F(CatalogueScenario, RateAndShareBeforeTheCatalogueKnowsThisGameSaySo) {
    // With the load failing, the game never gets its own entry, so neither button has a link to
    // use.
    server.on("/rawdata", simit::test::LoopbackReply::text("oops", 500));
    auto opener = std::make_shared<simit::HeadlessUrlOpener>(false);
    auto sheet = std::make_shared<simit::HeadlessShareSheet>();
    // The seams share ownership with the local pointers, which lets the test read what the game
    // asked of them.
    seams.urlOpener = opener;
    seams.share = sheet;
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForCover());
    for (const char* name : {"buttonRate", "buttonShare"}) {
        SCOPED_TRACE(name);
        GameObject* button = namedUnder(menu->gameObject().transform(), name);
        ASSERT_NE(button, nullptr);
        // Hidden again before each tap; otherwise the notice left by the rate button would satisfy
        // the check for the share button.
        menu->textNotice->gameObject().setActive(false);
        tapUi(*button->getComponent<simit::RectTransform>());
        frames(1);
        EXPECT_TRUE(menu->textNotice->gameObject().activeInHierarchy());
        EXPECT_EQ(text(menu->textNotice), "The store page is not known yet");
    }
    // The notice must replace the action: nothing is opened and nothing is shared.
    EXPECT_TRUE(opener->opened().empty());
    EXPECT_TRUE(sheet->calls().empty());
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Info, "Rate: the catalogue has no entry for this game yet"));
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Info, "Share: the catalogue has no entry for this game yet"));
}

TEST_F(CatalogueScenario, RateAndShareOnADesktopOpenTheWebPageAndSayWhatHappened) {
    auto opener = std::make_shared<simit::HeadlessUrlOpener>(false);  // no store app, as on a desktop
    auto sheet = std::make_shared<simit::HeadlessShareSheet>();
    // The reported target decides the notice's wording, here the one about the clipboard.
    sheet->target = "clipboard";
    seams.urlOpener = opener;
    seams.share = sheet;
    // The web address is this prefix followed by what comes after the scheme in the entry's
    // android link, so the part from "details?id=" onward is kept unchanged.
    settings.set("store.android_web_prefix", "https://play.example/store/apps/");
    launch();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* rate = namedUnder(menu->gameObject().transform(), "buttonRate");
    GameObject* share = namedUnder(menu->gameObject().transform(), "buttonShare");
    ASSERT_TRUE(rate && share);
    ASSERT_TRUE(waitForCover());

    // The tap has to wait for the catalogue, because before it loads the button only says that the
    // store page is not known.
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the catalogue never loaded";
    tapUi(*rate->getComponent<simit::RectTransform>());
    ASSERT_EQ(opener->opened().size(), 1u);
    EXPECT_EQ(opener->opened()[0], "https://play.example/store/apps/details?id=com.pexa.simit");
    EXPECT_EQ(text(menu->textNotice), "Opening the store page");

    tapUi(*share->getComponent<simit::RectTransform>());
    frames(1);
    ASSERT_EQ(sheet->calls().size(), 1u);
    // An empty file path: the menu shares the link without a picture.
    EXPECT_EQ(sheet->calls()[0].request.filePath, "");
    EXPECT_EQ(text(menu->textNotice), "Link copied to the clipboard");
    seconds(4);
    EXPECT_FALSE(menu->textNotice->gameObject().activeInHierarchy()) << "the notice stays";
}

// With no browser to take the page (the opener starts, then fails), the player reads that the
// page could not be opened, and where it is, rather than that it is opening.
TEST_F(CatalogueScenario, RateWhereNothingCanOpenThePageSaysSoWithTheAddress) {
    auto opener = std::make_shared<simit::HeadlessUrlOpener>(false);
    // The opener still records the address it was given, so the test can tell a failed opening
    // from one that was never tried.
    opener->handlerFails = true;
    seams.urlOpener = opener;
    settings.set("store.android_web_prefix", "https://play.example/store/apps/");
    launch();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* rate = namedUnder(menu->gameObject().transform(), "buttonRate");
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(waitForCover());
    ASSERT_TRUE(playUntilReal([&] { return buttonShown(); })) << "the catalogue never loaded";
    tapUi(*rate->getComponent<simit::RectTransform>());
    ASSERT_EQ(opener->opened().size(), 1u);
    EXPECT_EQ(text(menu->textNotice),
              "Could not open the store page:\nhttps://play.example/store/apps/details?id=com.pexa.simit");
    const simit::Rect plate = menu->textNotice->gameObject().getComponent<simit::RectTransform>()->rect();
    // The message holds a line break, so the plate has to be taller than two lines of text: at a
    // font size of 20, more than 40.
    EXPECT_GT(plate.height, 2 * menu->textNotice->fontSize) << "the plate holds both lines";
}

}  // namespace
}  // namespace scenario

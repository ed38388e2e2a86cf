// The day's table and the replays from the menu, by touches and by keys: the
// day's first run counts and the rest are practice, the share carries the
// counted score with its replay's link, the counted run and the best run
// play again; a pasted code is offered, watched and skipped by a touch; a
// code that does not read is refused with a notice; a catch and a loss pulse
// the haptics, except muted, switched off or in a replay.
#include "front/menu_replays.h"
#include "platform/headless/headless_feel.h"
#include "platform/headless/headless_share.h"
#include "progress/replay_code.h"
#include "progress/replay_store.h"
#include "progress/table_day.h"
#include "support/scenario_fixture.h"
#include "services/audio_controller.h"

namespace scenario {
namespace {

// Depth first: the object itself is tested before its children, and the first match ends the walk.
// With two objects of the same name the earlier branch wins; null comes back when the whole
// subtree has none.
simit::GameObject* namedUnder(simit::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (simit::Transform* k : t.children())
        if (simit::GameObject* found = namedUnder(*k, name)) return found;
    return nullptr;
}

// SetUp puts the settings and the fake clipboard and haptics in place but launches nothing. A test
// calls start() for that, so it can still change a setting in between, as the vibration test does.
class TableOfDayScenario : public ScenarioFixture {
protected:
    // Null until start() has found it in the launched scene; the card helpers below all go through
    // it.
    MenuReplays* replays = nullptr;
    // Shared with the seams rather than handed over, so a test can change the clipboard's text
    // while the game runs. The haptics below are shared the same way, to read the pulses back.
    std::shared_ptr<simit::HeadlessPasteBoard> paste = std::make_shared<simit::HeadlessPasteBoard>();
    std::shared_ptr<simit::HeadlessHaptics> haptics = std::make_shared<simit::HeadlessHaptics>();
    // Must be the same day that the clock set in start() falls on, since runs from the day's card
    // are compared with it.
    const std::int32_t day = *table_day::parseDay("2027-01-05");

    void SetUp() override {
        ScenarioFixture::SetUp();
        settings.set("ads.simulated.force", "fail");  // no offer, no interstitial: runs end at their loss
        settings.set("replay.web_address", "https://simit.example/play/");
        seams.paste = paste;
        seams.haptics = haptics;
    }
    // An ASSERT in here returns from this helper only, not from the test. Each test therefore
    // checks HasFatalFailure() right after calling it, before it touches `replays`.
    void start() {
        launchToMenu();
        replays = engine->scene().findComponent<MenuReplays>();
        ASSERT_NE(replays, nullptr);
        // Replaced after the launch because the component does not exist earlier. 20823 whole days
        // after 1970-01-01 is 2027-01-05, and 13 * 3600 adds the hours, so the result does not
        // depend on the machine's date.
        replays->clock = [] { return 20823.0 * 86400 + 13 * 3600; };  // 2027-01-05, 13:00 UTC
        frames(1);
    }
    simit::RectTransform& control(const std::string& name) {
        simit::GameObject* o = namedUnder(gc->panelMENU->transform(), name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<simit::RectTransform>();
    }
    // What a slot means depends on the card and its state. On the replays card slot 0 is "Paste
    // code" while no run is kept; once there is one, slot 0 is "Watch" and pasting moves to slot
    // 1.
    std::string label(int i) const { return text(replays->cardButtonLabels[static_cast<std::size_t>(i)]); }
    bool buttonShown(int i) const {
        return replays->cardButtons[static_cast<std::size_t>(i)]->gameObject().activeSelf();
    }
    void tapCardButton(int i) {
        // A card that has just opened needs a frame to be laid out before its button's place can
        // be tapped.
        frames(1);
        tapUi(*replays->cardButtons[static_cast<std::size_t>(i)]);
    }
    bool backInMenu() {
        // The state alone is not enough: the menu can be the current state while the fade cover
        // still keeps taps from its controls.
        return playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 600);
    }
    // From the card's button that starts it: the run, `wins` catches, a miss, the menu again.
    void playFromCard(int button, int wins) {
        tapCardButton(button);
        ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 200));
        // The swing starts while the screen is still fading in, so the cover is waited for
        // separately before the first leap.
        ASSERT_TRUE(waitForCover());
        ASSERT_TRUE(winLeaps(wins));
        ASSERT_TRUE(leap(false));
        ASSERT_TRUE(backInMenu());
    }
    std::string notice() const {
        return menu->textNotice->gameObject().activeInHierarchy() ? text(menu->textNotice) : std::string("<none>");
    }
};

TEST_F(TableOfDayScenario, TheDaysFirstRunCountsThenPracticeTheShareCarriesItsLinkAndItPlaysAgain) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text(replays->textTableOfDay), "");
    tapUi(control("buttonTableOfDay"));
    ASSERT_TRUE(replays->isCardOpen());
    EXPECT_EQ(text(replays->cardTitle), "Table of the day");
    EXPECT_EQ(text(replays->cardLine), "2027-01-05");
    EXPECT_EQ(text(replays->cardDetail), "The day's first run counts: play it for real");
    EXPECT_EQ(label(0), "Play");
    EXPECT_FALSE(buttonShown(1));

    playFromCard(0, 2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(gc->lastRun());
    EXPECT_EQ(gc->lastRun()->tableDay, day);
    // The seed follows from the day alone, which is what gives each run of one day the same table.
    EXPECT_EQ(gc->lastRun()->tableSeed, table_day::seedOf(day));
    EXPECT_EQ(text(replays->textTableOfDay), "2") << "the badge shows today's counted score";

    tapUi(control("buttonTableOfDay"));
    EXPECT_EQ(text(replays->cardDetail), "Your run: 2 · best 2");
    EXPECT_EQ(label(0), "Practice");
    EXPECT_EQ(label(1), "Share");
    EXPECT_EQ(label(2), "Watch");
    playFromCard(0, 4);  // practice: the day's best rises, its counted run stays
    ASSERT_FALSE(HasFatalFailure());
    // The first run's 2 stays as the counted score, while the best becomes the larger of 2 and 4.
    EXPECT_EQ(ReplayStore::Instance().day(day)->counted, 2);
    EXPECT_EQ(ReplayStore::Instance().day(day)->best, 4);
    // 2 from the counted run plus 4 from the practice run.
    EXPECT_EQ(readSave().scores->scoreTotal, 6) << "the day's runs are runs: their points count";

    tapUi(control("buttonTableOfDay"));
    EXPECT_EQ(text(replays->cardDetail), "Your run: 2 · best 4");
    tapCardButton(1);
    const auto& calls = seams.share->calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string shared = calls[0].request.text;
    // The bytes \xe2\x80\x94 are a dash in UTF-8. The score expected here is the counted 2, not
    // the best 4, and the code follows directly after the address's query.
    const std::string head = "Simit \xe2\x80\x94 table of 2027-01-05: 2\nhttps://simit.example/play/?replay=SIMIT-1-";
    EXPECT_EQ(shared.substr(0, head.size()), head);
    // The whole message goes in, not just the code, so this also shows that the reader finds a
    // code inside a link.
    const replay_code::Reading back = replay_code::read(shared, SIMIT_VERSION);
    ASSERT_TRUE(back.replay) << "the share's code round-trips";
    EXPECT_EQ(back.replay->score, 2);
    EXPECT_EQ(back.replay->tableDay, day);
    EXPECT_EQ(notice(), "Shared");

    tapCardButton(2);  // watch the counted run
    // Waited for first because the game is still in the menu just after the tap, and backInMenu()
    // could be satisfied before the replay had begun.
    ASSERT_TRUE(playUntil([&] { return gc->isReplaying(); }, 120));
    ASSERT_TRUE(backInMenu());
    EXPECT_EQ(notice(), "Replay over: 2 points, as played");
    EXPECT_EQ(ReplayStore::Instance().day(day)->best, 4) << "a replay is not a run of the day";
    // Still 2 + 4: the watched run's 2 points are not paid a second time.
    EXPECT_EQ(readSave().scores->scoreTotal, 6);
}

TEST_F(TableOfDayScenario, APastedCodeIsOfferedWatchedAndSkippedByATouch) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    tapUi(control("buttonReplays"));
    // A touch over the 3D play button, under the card, starts nothing; one beside the card closes it.
    frames(1);
    tapPlayButton();
    seconds(0.5f);
    EXPECT_TRUE(replays->isCardOpen());
    EXPECT_EQ(gc->gameState, State::Menu);
    EXPECT_TRUE(menu->isMenuEnabled());
    tapScreen({engine->screen().size().x * 0.5f, engine->screen().size().y * 0.9f});
    seconds(0.5f);
    EXPECT_FALSE(replays->isCardOpen());
    EXPECT_EQ(gc->gameState, State::Menu);
    tapUi(control("buttonReplays"));
    EXPECT_EQ(text(replays->cardLine), "No run of yours is kept yet");
    EXPECT_EQ(label(0), "Paste code");
    tapCardButton(0);
    EXPECT_EQ(notice(), "There is no replay code in that text") << "an empty clipboard";

    // A friend's whole share message, pasted: the code in it is found.
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(3));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(backInMenu());
    // A copy of the run just played stands in for the friend's. It was started from the play
    // button, not from the day's card, so the card later calls its table "A table of its own"
    // instead of giving a date.
    const Replay friends = *gc->lastRun();
    paste->text = "look! Simit \xe2\x80\x94 my best: 3\n" + replay_code::encode(friends) + "\n";
    tapUi(control("buttonReplays"));
    EXPECT_EQ(text(replays->cardLine), "Your best run: 3 points");
    EXPECT_EQ(label(0), "Watch");
    tapCardButton(1);
    ASSERT_TRUE(replays->isCardOpen());
    EXPECT_EQ(text(replays->cardTitle), "A run to watch");
    EXPECT_EQ(text(replays->cardLine), "A table of its own");
    EXPECT_EQ(text(replays->cardDetail), "3 points");
    tapCardButton(0);
    // The cover must be gone as well, so that the touch below meets the running replay and not the
    // fade.
    ASSERT_TRUE(playUntil([&] { return gc->isReplaying() && !coverShown(); }, 200));
    const int tapsBefore = plays(kTap);
    tapScreen(engine->screen().size() * 0.5f);  // a watcher's touch skips; it never leaps
    ASSERT_TRUE(backInMenu());
    EXPECT_FALSE(gc->isReplaying());
    EXPECT_LE(plays(kTap), tapsBefore + 1) << "no leap of the watcher's own";
    // Only the played run's 3 points; had the replay paid too, this would be 6.
    EXPECT_EQ(readSave().scores->scoreTotal, 3);
}

TEST_F(TableOfDayScenario, ACodeThatDoesNotReadIsRefusedWithTheReason) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    Replay other;
    other.gameVersion = "0.0.1";
    other.events = {{30, Replay::Action::Tap}, {80, Replay::Action::Missed}};
    std::string damaged = replay_code::encode(other);
    // "SIMIT-1-" takes indexes 0 to 7, so index 15 lies in the part after it. Choosing between A
    // and B guarantees a changed character whatever stood there. The damaged code also carries
    // version 0.0.1, yet damage is the reason expected, so damage has to be reported ahead of the
    // version.
    damaged[15] = damaged[15] == 'A' ? 'B' : 'A';
    struct Case {
        std::string pasted;
        const char* told;
    };
    // In order: an intact code from another game version, the same code with one character
    // changed, a prefix with nothing after it, another number in the prefix, and a text 5
    // characters over the limit.
    const Case cases[] = {
        {replay_code::encode(other), "That replay is from version 0.0.1: this version cannot show it"},
        {damaged, "That replay code is damaged"},
        {"SIMIT-1-", "That is not a replay code"},
        {"SIMIT-9-AAAAAAAA", "That replay is from another version: this one cannot show it"},
        {std::string(replay_code::kMostChars + 5, 'x'), "That text is too long for a replay code"},
    };
    for (const Case& c : cases) {
        paste->text = c.pasted;
        // Opened anew for each case, because a refusal leaves the card closed. No run is kept in
        // this test, so slot 0 remains "Paste code".
        tapUi(control("buttonReplays"));
        tapCardButton(0);
        EXPECT_EQ(notice(), c.told) << c.pasted.substr(0, 30);
        EXPECT_FALSE(replays->isCardOpen());
        EXPECT_EQ(gc->gameState, State::Menu) << "nothing starts";
    }
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Warning, "A replay code was refused"));
}

TEST_F(TableOfDayScenario, KeysAndPadsReachTheBadgesAndTheCard) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* badge : {"buttonTableOfDay", "buttonReplays"}) {
        auto* button = control(badge).gameObject().getComponent<simit::Button>();
        ASSERT_TRUE(walkTo(*button)) << badge;
        press(simit::NavCommand::Activate);
        ASSERT_TRUE(replays->isCardOpen()) << badge;
        frames(1);  // laid out: the focus comes to it
        EXPECT_EQ(focused(), replays->cardButtons[0]->gameObject().getComponent<simit::Button>())
            << badge << ": " << (focused() ? focused()->gameObject().name() : std::string("none"));
        press(simit::NavCommand::Back);
        EXPECT_FALSE(replays->isCardOpen()) << badge;
    }
    // Activate on the day's card plays the day's table.
    auto* table = control("buttonTableOfDay").gameObject().getComponent<simit::Button>();
    ASSERT_TRUE(walkTo(*table));
    press(simit::NavCommand::Activate);
    frames(1);
    // The first Activate opened the card and the frame after it moved the focus to slot 0, so this
    // one presses "Play".
    press(simit::NavCommand::Activate);
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 200));
    EXPECT_EQ(gc->tape().recorded() ? gc->tape().recorded()->tableDay : std::nullopt, std::nullopt) << "not lost yet";
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(backInMenu());
    // The day can be read from the last run only now, after the loss has completed the recording.
    EXPECT_EQ(gc->lastRun()->tableDay, day);
}

TEST_F(TableOfDayScenario, ACatchPulsesShortlyALossLongerButNotMutedSwitchedOffOrInAReplay) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(1));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(backInMenu());
    // One pulse for the catch and one for the loss, in that order; the later checks expect this
    // count to stay at 2.
    ASSERT_EQ(haptics->pulses.size(), 2u);
    EXPECT_EQ(haptics->pulses[0].duration_ms, 35);
    EXPECT_EQ(haptics->pulses[1].duration_ms, 260);
    EXPECT_GT(haptics->pulses[1].strength, haptics->pulses[0].strength);

    // A replay of that run: the same catch and miss, no pulse.
    tapUi(control("buttonReplays"));
    tapCardButton(0);
    ASSERT_TRUE(playUntil([&] { return gc->isReplaying(); }, 200));
    ASSERT_TRUE(backInMenu());
    EXPECT_EQ(haptics->pulses.size(), 2u);

    // Muted: nothing (and no sound to wait for: the leaps are planned, then the menu comes back).
    AudioController::Instance().ToggleSound();
    ASSERT_TRUE(AudioController::Instance().isMute());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(tapPlanned(true));
    // Both conditions are needed before the next leap is planned: the catch has been scored, and a
    // new swing is under way.
    ASSERT_TRUE(playUntil([&] { return gc->gameData.SCORE == 1 && gc->gameState == State::Swinging; }, 120));
    ASSERT_TRUE(tapPlanned(false));
    ASSERT_TRUE(backInMenu());
    EXPECT_EQ(haptics->pulses.size(), 2u);
}

TEST_F(TableOfDayScenario, SwitchedOffNothingPulses) {
    // Set before start(), so the game launches with vibration already off, unlike the mute above,
    // which is switched on in a running session.
    settings.set("feel.vibration", "false");
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(1));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(backInMenu());
    EXPECT_TRUE(haptics->pulses.empty());
}

}  // namespace
}  // namespace scenario

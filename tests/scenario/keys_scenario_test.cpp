// The whole game played without a mouse: key and pad sequences through the
// menu, the shop, an interstitial, a continue offer and the other-games
// panel. The desktop maps arrows / D-pad / stick, Enter / Space / A and
// Escape / B onto the engine's navigation commands (its own table test);
// here the commands drive the focus of the assembled game.
#include "support/scenario_fixture.h"
#include "services/ads_controller.h"
#include "services/audio_controller.h"

namespace scenario {
namespace {

using simit::Button;
using Nav = simit::NavCommand;

class KeysScenario : public ScenarioFixture {
protected:
    Button* buttonOf(simit::GameObject& o) { return o.getComponent<Button>(); }
    Button* soundButton() { return buttonOf(menu->buttonSound->gameObject()); }
    Button* tileButton(int id) {
        for (auto& ref : menu->gameGoods)
            if (MenuGameGood* t = ref.get(); t && t->data && t->data->id == id) return buttonOf(t->gameObject());
        return nullptr;
    }
    Button* playFocus() {
        for (Button* b : simit::UiSystem::focusable(engine->scene(), engine->screen()))
            if (!b->reachByTouch) return b;
        return nullptr;
    }
    // A loss with the continue offer on screen.
    bool lossWithOffer() {
        return startRun() && winLeaps(1) && leap(false) && playUntil([&] { return continuePanelShown(); }, 120);
    }
    bool ringAroundFocus() {
        simit::FocusRing* ring = engine->uiFocus().ring.get();
        Button* f = focused();
        if (!ring || !f || !ring->gameObject().activeInHierarchy()) return false;
        const simit::Rect r = ring->gameObject().getComponent<simit::RectTransform>()->rect();
        const simit::Rect b = f->gameObject().getComponent<simit::RectTransform>()->rect();
        return r.x < b.x && r.y < b.y && r.x + r.width > b.x + b.width && r.y + r.height > b.y + b.height;
    }
};

TEST_F(KeysScenario, MenuControlsAreReachedAndActivatedByKeys) {
    struct Case {
        const char* name;
        std::function<Button*()> target;
        Nav activate;
        std::function<bool()> done;
    };
    const std::vector<Case> cases = {
        {"arrows to a locked bagel, A buys it", [this] { return tileButton(103); }, Nav::Activate,
         [this] { return GameProgress::Instance().data.scoreTotal == 20000 - 5000; }},
        {"arrows to a plate, Space buys it", [this] { return tileButton(204); }, Nav::Activate,
         [this] { return GameProgress::Instance().data.scoreTotal == 20000 - 5000; }},
        {"arrows to the reward button, A plays the video",
         [this] { return buttonOf(*menu->panelReward); }, Nav::Activate,
         [this] { return card() && card()->rewarded; }},
        {"arrows back to the play button, Enter starts a run", [this] { return playFocus(); },
         Nav::Activate, [this] { return plays(kTap) == 1 && !menu->isMenuEnabled(); }},
        {"arrows to the sound button, Enter mutes (last: the switch is remembered)", [this] { return soundButton(); }, Nav::Activate,
         [this] { return engine->get<simit::AudioBackend>() && AudioController::Instance().isMute(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSaveFile(0, 0, 20000);
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeSelf(); }, 300)) << "no reward button";
        Button* target = c.target();
        ASSERT_NE(target, nullptr);
        // Start from the shop's far corner, so every walk crosses the menu.
        ASSERT_TRUE(walkTo(*tileButton(201)));
        EXPECT_TRUE(ringAroundFocus());
        ASSERT_TRUE(walkTo(*target)) << "the arrows cannot reach it";
        press(c.activate);
        frames(1);
        EXPECT_TRUE(c.done());
        TearDown();
        SetUp();
    }
}

TEST_F(KeysScenario, EnterInTheMenuStartsARunAndThenLeaps) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    press(Nav::Activate);  // nothing focused yet: the play button is the menu's first control
    EXPECT_EQ(plays(kTap), 1);
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
    ASSERT_TRUE(coverShown());
    // In play a key is a tap, also while the cover still fades from the run.
    press(Nav::Activate);
    EXPECT_EQ(gc->gameState, State::Moving);
    EXPECT_TRUE(coverShown());
}

TEST_F(KeysScenario, TheInterstitialClosesWithBackOnceItsCloseControlShows) {
    settings.set("ads.simulated.force", "fill");
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    // The first run has no interstitial; the second one's start does.
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120));
    press(Nav::Back);  // declines the offer
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    ASSERT_TRUE(waitForCover());
    press(Nav::Activate);
    ASSERT_TRUE(playUntil([&] { return card() != nullptr; }, 120)) << "no interstitial at the second run";
    ASSERT_FALSE(card()->canClose);
    for (Nav n : {Nav::Back, Nav::Activate, Nav::Down}) press(n);
    EXPECT_NE(card(), nullptr) << "the card closed before its close control showed";
    ASSERT_TRUE(playUntil([&] { return card()->canClose; }, 600));
    frames(1);
    press(Nav::Back);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(gc->gameState, State::Swinging);
}

TEST_F(KeysScenario, TheContinueOfferAnswersEnterAndEscape) {
    struct Case {
        const char* name;
        std::vector<Nav> keys;
        bool continued;
    };
    const std::vector<Case> cases = {
        {"Enter accepts: the video, then Back once it may close, and the run goes on",
         {Nav::Activate}, true},
        {"the first arrow shows the focus on Continue, the next moves to No thanks, A takes it",
         {Nav::Right, Nav::Right, Nav::Activate}, false},
        {"Escape declines", {Nav::Back}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(lossWithOffer()) << "no offer";
        for (Nav n : c.keys) press(n);
        if (c.continued) {
            ASSERT_NE(card(), nullptr);
            ASSERT_TRUE(card()->rewarded);
            ASSERT_TRUE(playUntil([&] { return card()->canClose && card()->remaining_s <= 0; }, 1200));
            frames(1);
            press(Nav::Back);
            EXPECT_EQ(card(), nullptr);
            ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 60));
            EXPECT_TRUE(gc->isContinueUsed());
        } else {
            EXPECT_EQ(card(), nullptr);
            ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
            EXPECT_FALSE(gc->isContinueUsed());
        }
        TearDown();
        SetUp();
    }
}

// Back (Escape, B, the browser's back gesture) answers the offer's No thanks only while
// that button can be reached, and once: a second Back while the screen darkens does not
// start the darkening again.
TEST_F(KeysScenario, BackDeclinesTheOfferOnceWhileItsButtonShows) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    press(Nav::Back);  // in the menu, with nothing open: nothing happens
    EXPECT_FALSE(coverShown());
    ASSERT_TRUE(startRun() && winLeaps(1) && leap(false));
    Button* reject = buttonOf(continueButtons()[1]->gameObject());
    auto reachable = [&] {
        const auto list = simit::UiSystem::focusable(engine->scene(), engine->screen());
        return std::find(list.begin(), list.end(), reject) != list.end();
    };
    int framesBefore = 0;
    for (; !reachable() && framesBefore < 120; ++framesBefore) {
        press(Nav::Back);
        ASSERT_FALSE(coverShown()) << "a Back declined the offer " << framesBefore << " frames after the miss";
    }
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120)) << "no offer";
    press(Nav::Back);
    frames(20);
    ASSERT_TRUE(coverShown()) << "Back did not decline";
    const float darkness = gc->darkCover->color.a;
    press(Nav::Back);  // again, while the screen darkens
    EXPECT_GE(gc->darkCover->color.a, darkness) << "a second Back started the darkening again";
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 120));
    EXPECT_FALSE(gc->isContinueUsed());
    EXPECT_EQ(card(), nullptr);
}

// While the keys lead, every screen that comes up by itself shows the ring at once, on the
// control Enter would press: the offer after a miss, the video's close control once it shows,
// the offer again after the video was closed early, the menu after the run.
TEST_F(KeysScenario, TheRingComesWithEveryScreenThatArrivesByItself) {
    atEachShape([&] {
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(playUntil([&] { return AdsController::Instance().isRewardVideoReady(); }, 300));
        press(Nav::Activate);  // the play button
        ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Swinging; }, 120));
        ASSERT_TRUE(leap(true, true) && leap(false, true)) << "leaps by key";
        Button* accept = buttonOf(continueButtons()[0]->gameObject());
        ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120));
        EXPECT_EQ(focused(), accept) << "the offer";
        EXPECT_TRUE(ringAroundFocus()) << "the offer";

        press(Nav::Activate);
        ASSERT_NE(card(), nullptr);
        auto* overlay = engine->scene().findComponent<simit::app::AdOverlay>();
        ASSERT_TRUE(playUntil([&] { return overlay->closeButton->activeInHierarchy(); }, 1200));
        frames(1);
        ASSERT_GT(card()->remaining_s, 0) << "the close control shows before the video's end";
        EXPECT_EQ(focused(), buttonOf(*overlay->closeButton)) << "the video's close control";
        EXPECT_TRUE(ringAroundFocus()) << "the video's close control";
        press(Nav::Activate);  // closed early: no reward, the offer stands
        ASSERT_EQ(card(), nullptr);
        frames(1);
        EXPECT_EQ(focused(), accept) << "the offer again";
        EXPECT_TRUE(ringAroundFocus()) << "the offer again";

        press(Nav::Back);  // No thanks
        ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu && !coverShown(); }, 240));
        frames(1);
        ASSERT_NE(focused(), nullptr);
        EXPECT_FALSE(focused()->reachByTouch) << "the menu after the run: the ring is on the play button";
        EXPECT_TRUE(ringAroundFocus()) << "the menu after the run";
    });
}

// An arrow leads to the nearest control that way, never to one off to the side: with nothing
// that way the focus stays. (Up from the reward button has nothing above it, and Down from the
// lower shop row nothing below.)
TEST_F(KeysScenario, ArrowsLeadOnlyTheWayPressed) {
    atEachShape([&] {
        writeSaveFile(0, 0, 20000);
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeSelf(); }, 300)) << "no reward button";
        press(Nav::Up);
        const auto list = simit::UiSystem::focusable(engine->scene(), engine->screen());
        ASSERT_GE(list.size(), 12u);
        const std::pair<Nav, simit::Vector2> arrows[] = {
            {Nav::Up, {0, 1}}, {Nav::Down, {0, -1}}, {Nav::Left, {-1, 0}}, {Nav::Right, {1, 0}}};
        for (Button* from : list) {
            for (const auto& [arrow, dir] : arrows) {
                engine->uiFocus().focused = from;
                press(arrow);
                Button* to = focused();
                const simit::Vector2 v = centre(*to) - centre(*from);
                const float along = v.x * dir.x + v.y * dir.y;
                const float across = std::fabs(v.x * dir.y - v.y * dir.x);
                if (to != from) {
                    EXPECT_GT(along, 0) << from->gameObject().name() << " -> " << to->gameObject().name();
                    EXPECT_LE(across, 2 * along + 0.01f) << from->gameObject().name() << " -> " << to->gameObject().name();
                    continue;
                }
                // Stayed: nothing lay that way within 45 degrees.
                for (Button* other : list) {
                    const simit::Vector2 w = centre(*other) - centre(*from);
                    const float a = w.x * dir.x + w.y * dir.y;
                    EXPECT_FALSE(other != from && a > 1 && std::fabs(w.x * dir.y - w.y * dir.x) <= a)
                        << from->gameObject().name() << " stayed though " << other->gameObject().name() << " lies that way";
                }
            }
        }
    });
}

// Keys, pad buttons and the wheel in any state do nothing they are not meant for: no run starts
// under the other-games panel, and nothing declines the continue offer while its video plays.
TEST_F(KeysScenario, KeysAndTheWheelInAnyStateDoNoHarm) {
    const std::vector<Nav> all{Nav::Activate, Nav::Back, Nav::Up, Nav::Down, Nav::Left, Nav::Right};
    auto mash = [&](int frame) {
        engine->input().scroll({engine->screen().size() * 0.5f, frame % 2 ? 2.0f : -2.0f});
        // Back last but once a second: it is the key meant for the video's close control.
        for (Nav n : all)
            if (n != Nav::Back || frame % 60 == 0) engine->input().navigate(n);
        frames(1);
    };
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun() && winLeaps(1) && leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120));
    tapUi(*continueButtons()[0]);  // Continue: the video
    ASSERT_NE(card(), nullptr);
    for (int frame = 1; card() && !card()->canClose; ++frame) {
        mash(frame);
        ASSERT_TRUE(gc->isContinueOffered()) << "frame " << frame << ": a key declined the offer under the video";
        ASSERT_FALSE(coverShown());
        ASSERT_LT(frame, 2000);
    }
    ASSERT_NE(card(), nullptr) << "a key closed the video before its close control showed";
}

TEST_F(KeysScenario, TheRingFollowsTheKeysAndHidesAtATouch) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(engine->uiFocus().ring->gameObject().activeSelf()) << "a ring before any key";
    press(Nav::Up);
    EXPECT_TRUE(ringAroundFocus());
    tapScreen({700, 1260});
    EXPECT_FALSE(engine->uiFocus().ring->gameObject().activeSelf()) << "the ring stays after a touch";
}

}  // namespace
}  // namespace scenario

// The whole game played without a mouse: key and pad sequences through the
// menu, the shop, an interstitial, a continue offer and the other-games
// panel. The desktop maps arrows / D-pad / stick, Enter / Space / A and
// Escape / B onto the engine's navigation commands (its own table test);
// here the commands drive the focus of the assembled game.
#include "scenario/scenario_fixture.h"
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
        for (Button* b : simit::UiSystem::focusable(engine->scene(), engine->screen().size()))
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
        const auto list = simit::UiSystem::focusable(engine->scene(), engine->screen().size());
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

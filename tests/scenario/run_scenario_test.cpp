// Runs in a whole session: a loss with a rewarded video ready offers the
// continue, watching it continues the run with the missed treat scored and a
// free swing, a second loss goes straight to the menu; a loss without a
// video goes to the menu; a new run clears every object of the last one.
#include <set>

#include "round/agent_fork.h"
#include "round/agent_karper.h"
#include "support/scenario_fixture.h"

namespace scenario {
namespace {

using RunScenario = ScenarioFixture;

TEST_F(RunScenario, ContinuedOnceAtSevenThenLostAtTwelve) {
    writeSaveFile(0, 9, 50);
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(7));
    ASSERT_TRUE(leap(false));

    // Lost at 7 with a video ready: saved, then the offer slides in.
    auto saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(*saved.scores, (progress_codec::Scores{7, 9, 57}));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 60)) << "no continue offer";
    EXPECT_NE(gc->gameState, State::Menu);
    const auto buttons = continueButtons();
    ASSERT_EQ(buttons.size(), 2u);

    // Accept: the video plays; the offer stays until it was watched to its end.
    tapUi(*buttons[0]);
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->rewarded);
    EXPECT_TRUE(continuePanelShown());
    ASSERT_TRUE(watchAndCloseCard());

    // The missed treat is caught (a point 0.5 s later) and a free swing starts: no fork hunts.
    EXPECT_EQ(gc->gameState, State::Swinging);
    EXPECT_TRUE(gc->isContinueUsed());
    AgentFork* fork = gc->fork.get();
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(engine->tweens().countFor(&fork->transform()), 1) << "only the fork's retreat";
    seconds(0.6f);
    EXPECT_EQ(gc->gameData.SCORE, 8);
    EXPECT_EQ(gc->textScore->text, "8");
    seconds(0.6f);
    EXPECT_TRUE(continuePanelHidden());
    EXPECT_EQ(gc->gameState, State::Swinging);
    EXPECT_EQ(engine->tweens().countFor(&fork->transform()), 0) << "the fork does not hunt in the free swing";

    // On to 12, then lost again: no second offer, straight to the menu.
    ASSERT_TRUE(winLeaps(4));
    ASSERT_TRUE(leap(false));
    EXPECT_EQ(gc->gameData.SCORE, 12);
    saved = readSave();
    ASSERT_EQ(saved.status, progress_codec::Status::Ok) << saved.error;
    EXPECT_EQ(*saved.scores, (progress_codec::Scores{12, 12, 57 + 12}));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 90));
    EXPECT_TRUE(continuePanelHidden()) << "a second offer in one run";
    EXPECT_EQ(text(menu->textScoreLast), "Score: 12");
    EXPECT_EQ(text(menu->textScoreBest), "Best: 12");
    EXPECT_EQ(text(menu->textScoreTotal), "57");
    seconds(2.2f);
    EXPECT_EQ(text(menu->textScoreTotal), "69");

    // The next run may be continued again.
    ASSERT_TRUE(startRun());
    EXPECT_FALSE(gc->isContinueUsed());
    EXPECT_TRUE(continuePanelHidden());
    ASSERT_TRUE(leap(false));
    EXPECT_TRUE(playUntil([&] { return continuePanelShown(); }, 60));
}

TEST_F(RunScenario, RejectingTheOfferGoesToTheMenu) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(2));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 60));
    tapUi(*continueButtons().at(1));
    EXPECT_EQ(card(), nullptr);
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 90));
    const auto saved = readSave();
    EXPECT_EQ(*saved.scores, (progress_codec::Scores{2, 2, 2}));
}

TEST_F(RunScenario, NoVideoReadyMeansNoOffer) {
    settings.set("ads.simulated.force", "fail");
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(winLeaps(1));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 90));
    EXPECT_TRUE(continuePanelHidden());
    EXPECT_EQ(readSave().scores->scoreTotal, 1);
}

// Every object a run leaves behind: both bagels with their shadows and crumbs, and every
// treat (lying or flying to the badge) with its shadow. Held by weak references.
std::vector<simit::Ref<simit::GameObject>> leftovers(simit::Engine& engine, GameController& gc) {
    std::vector<simit::Ref<simit::GameObject>> out;
    for (const auto& s : gc.simits) {
        if (!s) continue;
        out.emplace_back(&s->gameObject());
        if (s->shadow) out.emplace_back(&s->shadow->gameObject());
        for (int i = 0; i < AgentSimit::SESAME_COUNT; ++i)
            if (simit::SpriteRenderer* c = s->sesame(i)) out.emplace_back(&c->gameObject());
    }
    // By their tag, active or not: in the menu the play root and what lies on it are inactive.
    for (const auto& o : engine.scene().objects()) {
        simit::GameObject* k = o.get();
        if (k->tag() != "Karper") continue;
        out.emplace_back(k);
        if (auto* a = k->getComponent<AgentKarper>(); a && a->shadow) out.emplace_back(&a->shadow->gameObject());
    }
    return out;
}
int alive(const std::vector<simit::Ref<simit::GameObject>>& refs) {
    return static_cast<int>(std::count_if(refs.begin(), refs.end(), [](const auto& r) { return bool(r); }));
}

TEST_F(RunScenario, StartingARunClearsTheLastRunsBagelsTreatsShadowsAndCrumbs) {
    settings.set("ads.simulated.force", "fail");  // no offer, no interstitial in the way
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startRun());
    frames(2);
    const std::size_t objectsAtRunStart = engine->scene().objectCount();

    // A run lost with its missed treat lying on the table, then a new run from the menu.
    ASSERT_TRUE(winLeaps(3));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return gc->gameState == State::Menu; }, 90));
    auto old = leftovers(*engine, *gc);
    ASSERT_EQ(alive(old), 2 * (2 + AgentSimit::SESAME_COUNT) + 2) << "bagels, shadows, crumbs, the missed treat";
    ASSERT_TRUE(startRun());
    frames(1);
    EXPECT_EQ(alive(old), 0);
    EXPECT_EQ(engine->scene().findAllWithTag("Karper").size(), 1u) << "only the new swing's treat";
    frames(1);
    EXPECT_EQ(engine->scene().objectCount(), objectsAtRunStart);

    // A run started while a caught treat still flies to the badge: it goes too, and scores nothing.
    ASSERT_TRUE(winLeaps(1));
    ASSERT_TRUE(tapPlanned(true));
    ASSERT_TRUE(playUntil([&] { return gc->userCollectedItem(); }, 60));
    frames(2);
    ASSERT_EQ(engine->scene().findAllWithTag("Karper").size(), 1u) << "the caught treat, flying";
    old = leftovers(*engine, *gc);
    gc->StartRunNow();
    frames(1);
    EXPECT_EQ(alive(old), 0);
    EXPECT_EQ(engine->scene().findAllWithTag("Karper").size(), 1u);
    seconds(1);
    EXPECT_EQ(gc->gameData.SCORE, 0);
    EXPECT_EQ(gc->textScore->text, "0");
    EXPECT_EQ(engine->scene().objectCount(), objectsAtRunStart);
}

}  // namespace
}  // namespace scenario

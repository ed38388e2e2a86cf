// The table field, the glasses, the crumb pool and the placement of the
// treat on the real round objects.
#include <cmath>
#include <set>

#include "round_fixture.h"

using namespace simit;
using round_test::kFrame;
using round_test::near;
using State = GameController::GameState;

namespace {

// Works on the 25 tables, the glasses and the bagels that the round fixture sets up. Many tests
// freeze or place objects by hand and then make a single controller call, so that the result comes
// from that call alone.
class Field : public round_test::RoundFixture {
protected:
    // Tables are stored with j running fastest: (1, 0) is index 5. At the start i counts along x
    // and j along z.
    GameObject& table(int i, int j) const { return *gc->tables()[static_cast<std::size_t>(i * 5 + j)].get(); }
    // Gives an empty string when the renderer or its texture is missing. Two neighbours without
    // textures would then compare equal and fail the grid test.
    std::string textureOf(int i, int j) const {
        auto* r = table(i, j).getComponentInChildren<MeshRenderer>();
        return r && r->material.mainTexture ? r->material.mainTexture->name : std::string();
    }
    // Every table's centre, in sorted order of x and z separately.
    std::set<float> axisValues(int axis) const {
        // The set folds equal coordinates together, so a complete 5 by 5 grid leaves exactly five
        // values on an axis.
        std::set<float> v;
        for (const auto& t : gc->tables()) v.insert(t->transform().position()[axis]);
        return v;
    }
};

TEST_F(Field, GridStartsAtTheOriginWithNoTwoTouchingTablesSharingATexture) {
    ASSERT_EQ(gc->tables().size(), 25u);
    EXPECT_EQ(textureOf(0, 0), "Textures/TableD");
    EXPECT_EQ(textureOf(1, 0), "Textures/TableE");
    EXPECT_EQ(textureOf(0, 1), "Textures/TableA");
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(table(i, j).name(), "_TABLE_(" + std::to_string(i) + "," + std::to_string(j) + ")");
            EXPECT_TRUE(near(table(i, j).transform().position(), {40.0f * i, 0, 40.0f * j}));
            EXPECT_EQ(table(i, j).transform().localScale(), Vector3(2000));
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    // Adding 5 before the remainder keeps the index from going negative: row 0
                    // with di = -1 gives row 4. Those two rows become neighbours once a table is
                    // moved across the field.
                    const int ni = (i + di + 5) % 5, nj = (j + dj + 5) % 5;  // also across the recycled seam
                    if (di || dj) {
                        EXPECT_NE(textureOf(i, j), textureOf(ni, nj)) << i << "," << j;
                    }
                }
        }
    EXPECT_EQ(table(0, 0).transform().parent()->gameObject().name(), "_CONTAINER_TABLE");
}

TEST_F(Field, RunStartRecentresTheGridOnTheFocus) {
    startRun();
    // The grid starts at 0 to 160 on both axes. Tables at 120 and 160 go back by a field of 200,
    // to -80 and -40, and the rest stay.
    const std::set<float> expected{-80, -40, 0, 40, 80};
    EXPECT_EQ(axisValues(0), expected);
    EXPECT_EQ(axisValues(2), expected);
}

TEST_F(Field, RunStartAfterAFarRunBringsEveryTableBackAtOnce) {
    // The shift is several fields long on both axes, while UpdateTablePositions moves a table by
    // one field at most. A single such call at run start would leave the tables far away.
    for (const auto& t : gc->tables()) t->transform().setPosition(t->transform().position() + Vector3(1000, 0, -730));
    startRun();
    for (const auto& t : gc->tables()) {
        const Vector3 p = t->transform().position();
        EXPECT_LE(std::fabs(p.x), 100.0f);
        EXPECT_LE(std::fabs(p.z), 100.0f);
    }
}

TEST_F(Field, RecyclingIsStrictAtHalfAFieldAndMovesAWholeField) {
    // With the focus at the origin, each position below is also the distance that gets compared
    // with half a field, 100.
    gc->gameData.posCameraFocus = {0, 1.5f, 0};
    struct Case {
        Vector3 at, expected;
    };
    const Case cases[] = {
        {{100, 0, 0}, {100, 0, 0}},          // exactly half a field: stays
        {{100.01f, 0, 0}, {-99.99f, 0, 0}},  // just past: back by a field
        {{-100.01f, 0, 0}, {99.99f, 0, 0}},
        {{0, 0, 100}, {0, 0, 100}},
        {{0, 0, 100.01f}, {0, 0, -99.99f}},
        {{100.01f, 0, -100.01f}, {-99.99f, 0, 99.99f}},  // both axes in one call
        {{350, 0, 0}, {150, 0, 0}},                       // at most one field per call
    };
    GameObject& t = table(0, 0);
    for (const Case& c : cases) {
        // The table is placed afresh for each case, so no case depends on where the previous one
        // left it.
        t.transform().setPosition(c.at);
        gc->UpdateTablePositions();
        EXPECT_TRUE(near(t.transform().position(), c.expected)) << c.at.x << "," << c.at.z;
    }
}

TEST_F(Field, CameraGlidesTowardItsTargetAndFocus) {
    startRun();
    // The camera is put on its target, so one call must leave it there, while the focus still has
    // 5 units to go in z and moves by 0.25.
    camera->transform().setPosition({0, 20, 20});
    gc->gameData.posCameraFocus = {0, 1.5f, 0};
    gc->UpdateCameraPosition();
    EXPECT_TRUE(near(camera->transform().position(), {0, 20, 20}, 1e-4f)) << "already at its target";
    EXPECT_TRUE(near(gc->gameData.posCameraFocus, {0, 1.5f, 0.25f}, 1e-4f)) << "5 % of the way to (0, 1.5, 5)";
}

TEST_F(Field, GlassCheckMovesNearGlassesDropsFarOnesAndKeepsTheRest) {
    startRun();
    frames(120);  // the glasses have landed
    const GameData& d = gc->gameData;
    // This is the moving bagel's position mirrored through the waiting one, where the next leap
    // comes down. With the moving bagel at z = 5 and the waiting one at z = 0, it is z = -5.
    const Vector3 landing = 2.0f * d.posSimitWaiting - d.posSimitMoving;
    struct Case {
        float distance;
        Vector3 direction;
    };
    // One distance lies just under the band that the check leaves alone, one inside it and one
    // just over it, each in a different direction.
    const Case cases[] = {{14.9f, {1, 0, 0}}, {30.0f, {-1, 0, 0}}, {50.1f, {0, 0, -1}}};
    AgentGlass* g[3];
    for (int i = 0; i < 3; ++i) {
        g[i] = gc->glasses[static_cast<std::size_t>(i)].get();
        // Tweens left from the run are removed first, so that the counts after the check show only
        // what the check itself started.
        tweens().kill(g[i]->transform());
        g[i]->transform().setPosition(landing + cases[i].direction * cases[i].distance);
    }
    for (std::size_t i = 3; i < gc->glasses.size(); ++i) {  // the others out of the way, within the kept band
        tweens().kill(gc->glasses[i]->transform());
        // Index 3 stands 27.5 from the landing point, and each further glass 2.5 more, so index 12
        // would be exactly at 50.
        gc->glasses[i]->transform().setPosition(landing + Vector3(0, 0, 20.0f + 2.5f * static_cast<float>(i)));
    }
    const Vector3 before[3] = {g[0]->transform().position(), g[1]->transform().position(),
                               g[2]->transform().position()};
    gc->CheckGlassPositions();
    EXPECT_EQ(tweens().countFor(&g[0]->transform()), 1) << "14.9 slides away";
    EXPECT_EQ(tweens().countFor(&g[1]->transform()), 0) << "30 stays";
    EXPECT_EQ(tweens().countFor(&g[2]->transform()), 1) << "50.1 is dropped anew";
    EXPECT_NEAR(g[2]->transform().position().y, 40.0f, 1e-4f);

    // The fall takes 10 x timeAction, so waiting for 12 and two more frames lets the moves finish
    // before positions are compared.
    frames(static_cast<int>(std::ceil(12 * d.timeAction / kFrame)) + 2);
    const float moved = glm::distance(g[0]->transform().position(), before[0]);
    EXPECT_GE(moved, 20.0f - 1e-3f);
    EXPECT_LE(moved, 30.0f + 1e-3f);
    EXPECT_TRUE(near(g[1]->transform().position(), before[1]));
    EXPECT_NEAR(g[2]->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(Field, PlaceStartingPositionLandsBehindTheWaitingBagel) {
    frames(1);
    AgentGlass& glass = *gc->glasses[0];
    ASSERT_EQ(gc->gameData.timeAction, 0.0f) << "before the first swing of the app";
    // The glass lands between 15 and 50 units from the origin, within 67.5 degrees of straight
    // back along -z. The largest z is on the inner edge at the full angle: -15 x 0.383, about
    // -5.74.
    const float zMax = -15.0f * std::cos(67.5f * kDeg2Rad);
    // The landing spot is only known to lie within bounds, so the placement is repeated many times
    // to cover the area.
    for (int i = 0; i < 200; ++i) {
        glass.PlaceStartingPosition();
        EXPECT_NEAR(glass.transform().position().y, 40.0f, 1e-4f);
        // With timeAction still 0 the fall has no length, so an update by zero seconds completes
        // it and the landing spot can be read at once.
        tweens().update(0);  // no time needed: the fall takes 10 x timeAction
        const Vector3 p = glass.transform().position();
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_GE(p.z, -50.0f - 1e-3f);
        EXPECT_LE(p.z, zMax + 1e-3f);
        const float r = std::hypot(p.x, p.z);
        EXPECT_GE(r, 15.0f - 1e-3f);
        EXPECT_LE(r, 50.0f + 1e-3f);
    }
}

TEST_F(Field, TouchingGlassStopsAndTheTouchedOneSlidesAway) {
    startRun();
    frames(120);
    AgentGlass& a = *gc->glasses[0];
    AgentGlass& b = *gc->glasses[1];
    for (const auto& g : gc->glasses) tweens().kill(g->transform());
    // The other glasses are parked far from the pair and 10 units apart, index 2 at x = 320 and
    // index 3 at x = 330, so that no other contact disturbs the count of moves.
    for (std::size_t i = 2; i < gc->glasses.size(); ++i)
        gc->glasses[i]->transform().setPosition({300.0f + 10 * static_cast<float>(i), 0, 300});
    a.transform().setPosition({-100, 0, -100});
    b.transform().setPosition({-100, 0, -102});
    const Vector3 bBefore = b.transform().position();
    frames(2);  // one physics step reports the new contact to both glasses
    frames(static_cast<int>(std::ceil(11 * gc->gameData.timeAction / kFrame)) + 2);
    const float movedA = glm::distance(a.transform().position(), Vector3(-100, 0, -100));
    const float movedB = glm::distance(b.transform().position(), bBefore);
    // Each is touched by the other in the same step: each stops its own tweens and sends the
    // other away, so the glass whose contact is handled second stops the move the first one
    // began, and exactly one glass slides 20 to 30 units while the other stays put.
    const float slid = std::max(movedA, movedB), stayed = std::min(movedA, movedB);
    EXPECT_GE(slid, 20.0f - 1e-3f) << "A moved " << movedA << ", B moved " << movedB;
    EXPECT_LE(slid, 30.0f + 1e-3f) << "A moved " << movedA << ", B moved " << movedB;
    EXPECT_LT(stayed, 1e-3f) << "A moved " << movedA << ", B moved " << movedB;
}

TEST_F(Field, PlateSwapKeepsPlaceParentAndUnitScale) {
    startRun();
    AgentGlass& glass = *gc->glasses[0];
    // Doubling the glass separates local from world scale: a plate under it that kept a world
    // scale of 1 would have a local scale of 0.5 and fail the check below.
    glass.transform().setLocalScale({2, 2, 2});
    GameObject* old = glass.plate.get();
    ASSERT_NE(old, nullptr);
    // An uneven offset makes sure the new plate takes over the old one's place; one left at its
    // parent's origin would be noticed.
    old->transform().setLocalPosition({0.5f, 0.1f, -0.2f});
    const Vector3 where = old->transform().position();
    Transform* parent = old->transform().parent();
    glass.UpdatePlate(resources().loadTemplate("Prefabs/tabak3"));
    GameObject* made = glass.plate.get();
    ASSERT_NE(made, old);
    EXPECT_EQ(made->name(), "tabak3");
    EXPECT_EQ(made->transform().parent(), parent);
    EXPECT_TRUE(near(made->transform().position(), where));
    EXPECT_EQ(made->transform().localScale(), Vector3(1));
    // The old plate still exists here, because destruction waits for the end of the frame. The Ref
    // has to be taken now, as it turns false once its object is gone.
    Ref<GameObject> oldRef(old);
    frames(1);
    EXPECT_FALSE(oldRef) << "the old plate is gone at the end of the frame";
}

TEST_F(Field, RunStartGivesEveryGlassThePlateSelectedNow) {
    frames(1);
    // The record is taken by reference, so the selection set below is the one the controller reads
    // when the run starts. A copy would leave the glasses with their former plates.
    auto& rec = GameProgress::Instance().data;
    for (const auto& g : rec.goodsPlate)
        if (g->templatePath == "Prefabs/tabak2") rec.selectedPlate = g;
    gc->StartRunNow();
    for (const auto& g : gc->glasses) EXPECT_EQ(g->plate->name(), "tabak2");
}

TEST_F(Field, CrumbPoolOfFiftyIsReusedOldestFirst) {
    startRun();
    frames(1);  // the bagels' first frame put their crumbs under the crumb container
    AgentSimit& bagel = waiting();  // it stands still, so every crumb lies around one point
    SpriteRenderer* first = bagel.sesame(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "SESAME_(" + bagel.gameObject().name() + ")_0");
    EXPECT_EQ(first->transform().parent(), &gc->containerSesame->transform());
    // Counted before any crumb is awaited and compared after the pool has wrapped, so a crumb made
    // or destroyed along the way would show.
    const std::size_t objects = engine->scene().objectCount();
    std::set<SpriteRenderer*> pool;
    for (int i = 0; i < AgentSimit::SESAME_COUNT; ++i) pool.insert(bagel.sesame(i));
    EXPECT_EQ(pool.size(), 50u);

    // Play until 50 crumbs have dropped (the pool has wrapped), then until the 51st.
    int dropped = 0, last = bagel.nextSesameIndex();
    // A drop is noticed by the change of the next index, so the game advances one frame at a time;
    // several drops within one longer step would be counted as one.
    auto step = [&] {
        frames(1);
        if (bagel.nextSesameIndex() != last) {
            ++dropped;
            last = bagel.nextSesameIndex();
        }
    };
    while (dropped < 50) step();
    // After 50 drops the index is back at 0, so the next crumb takes the slot of the first.
    EXPECT_EQ(bagel.nextSesameIndex(), 0);
    const Vector3 firstAt = first->transform().position();
    while (dropped < 51) step();
    EXPECT_EQ(bagel.sesame(0), first) << "crumb 51 is crumb 1 moved";
    EXPECT_NE(first->transform().position(), firstAt);
    EXPECT_EQ(engine->scene().objectCount(), objects) << "nothing made or destroyed";
    // The bagel has not moved, so all 50 crumbs must lie on the ground within one unit of it along
    // x and along z.
    const Vector3 b = bagel.transform().position();
    for (int i = 0; i < AgentSimit::SESAME_COUNT; ++i) {
        const Vector3 p = bagel.sesame(i)->transform().position();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::fabs(p.x - b.x), 1.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.z - b.z), 1.0f + 1e-4f);
    }
}

TEST_F(Field, TreatDropsOnTheFarSideWithinTheLeapsReach) {
    startRun();
    // The treat appears 4 to 9 units out, within 36 degrees of straight back. The largest z is
    // therefore -4 x 0.809, about -3.24, and the widest x is 9 x 0.588, about 5.29.
    const float zMax = -4.0f * std::cos(36.0f * kDeg2Rad);
    const float xMax = 9.0f * std::sin(36.0f * kDeg2Rad);
    for (int i = 0; i < 100; ++i) {
        gc->CreateKarper();
        std::vector<GameObject*> all = engine->scene().findAllWithTag("Karper");
        // Treats from earlier passes are still in the scene, so the last one found is taken as the
        // one just made.
        GameObject* k = all.back();
        EXPECT_EQ(k->name(), "KARPER");
        const Vector3 p = k->transform().position();
        EXPECT_NEAR(p.y, 11.5f, 1e-4f);
        EXPECT_GE(p.z, -9.0f - 1e-3f);
        EXPECT_LE(p.z, zMax + 1e-3f);
        EXPECT_LE(std::fabs(p.x), xMax + 1e-3f);
    }
    GameObject* k = engine->scene().findAllWithTag("Karper").back();
    const Vector3 top = k->transform().position();
    frames(static_cast<int>(std::ceil(GameData::SWING_ROTATION_AMOUNT * 0.5f / kFrame)) + 1);
    EXPECT_TRUE(near(k->transform().position(), top - Vector3(0, 10, 0), 1e-4f)) << "dropped in pi/8 s";
}

TEST_F(Field, RunStartDestroysEveryTreatAndTheOldBagelsWithTheirShadowsAndCrumbs) {
    startRun();
    frames(2);
    // The references are taken before the restart because they are the only way to ask afterwards:
    // a Ref turns false when its object is destroyed, where a plain pointer would dangle.
    Ref<AgentSimit> oldA(&active()), oldB(&waiting());
    Ref<SpriteRenderer> oldShadow = active().shadow;
    Ref<SpriteRenderer> oldCrumb(active().sesame(7));
    gc->CreateKarper();
    ASSERT_EQ(engine->scene().findAllWithTag("Karper").size(), 2u);
    // One treat is collected and still on its way while the other is untouched, so the restart has
    // to clear treats in both states.
    gc->KarperCollected(*engine->scene().findAllWithTag("Karper").front());  // one still flying
    gc->StartRunNow();
    // Destroyed objects leave the scene at the end of a frame, so one frame must pass before the
    // references and tags are checked.
    frames(1);
    EXPECT_FALSE(oldA);
    EXPECT_FALSE(oldB);
    EXPECT_FALSE(oldShadow);
    EXPECT_FALSE(oldCrumb);
    const auto treats = engine->scene().findAllWithTag("Karper");
    ASSERT_EQ(treats.size(), 1u) << "only the new swing's treat";
    EXPECT_EQ(gc->gameData.SCORE, 0);
    EXPECT_EQ(gc->textScore->text, "0");
    EXPECT_TRUE(near(fork->transform().position(), {0, 3, 30}));
    EXPECT_EQ(engine->scene().findAllWithTag("Simit").size(), 2u);
}

TEST_F(Field, BadgeKeepsOneSpinOverManyPairs) {
    startRun();
    // If making a pair added a spin without ending the one before, five more pairs would leave
    // several tweens on the badge.
    for (int i = 0; i < 5; ++i) gc->CreateSimits();
    EXPECT_EQ(tweens().countFor(&badge->transform()), 1);
}

}  // namespace

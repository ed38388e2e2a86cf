// Every screen at every window shape, from a tall phone to a wide monitor:
// the whole game is launched at each size and walked through its screens
// (the menu with its shop, reward and other-games buttons, under either ad
// network's banner; the other-games panel; a run; the continue offer; an ad
// card). On each, from the laid-out rectangles and the camera's projection:
// every control lies inside the screen's safe area and above the banner, is
// the topmost thing under its own centre, and overlaps no other control; the
// menu's 3D objects stand clear of the controls; and the play field (both
// bagels over the whole swing, the landing points, the treat, the fork's way
// in) stays in view above the banner, at rest and frame by frame in play.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/camera_framing.h"
#include "app/feel/round_feel.h"
#include "app/ui_kit.h"
#include "catalogue/panel_pexa_game_list.h"
#include "catalogue/pexa_game_list.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "round/agent_fork.h"
#include "support/scenario_fixture.h"
#include "services/ads_controller.h"
#include "support/loopback_http_server.h"

namespace scenario {
namespace {

using simit::GameObject;
using simit::Rect;
using simit::Vector2;
using simit::Vector3;

// This game and five others, so the panel shows cards and its list scrolls at every shape.
constexpr const char* kCatalogue =
    R"([{"_id":"simit","android":"market://details?id=com.pexa.simit","ios":"itms-apps://itunes.apple.com/app/id1",)"
    R"("rowid":{"$numberInt":"1"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Simit","detail":"Bagels"}}},)"
    R"({"_id":"cay","android":"market://details?id=com.pexa.cay","ios":"itms-apps://itunes.apple.com/app/id2",)"
    R"("rowid":{"$numberInt":"2"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Tea","detail":"Tea house"}}},)"
    R"({"_id":"tavla","android":"market://details?id=com.pexa.tavla","ios":"itms-apps://itunes.apple.com/app/id3",)"
    R"("rowid":{"$numberInt":"3"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Dice","detail":"Board"}}},)"
    R"({"_id":"kedi","android":"market://details?id=com.pexa.kedi","ios":"itms-apps://itunes.apple.com/app/id4",)"
    R"("rowid":{"$numberInt":"4"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Cat","detail":"Roofs"}}},)"
    R"({"_id":"balon","android":"market://details?id=com.pexa.balon","ios":"itms-apps://itunes.apple.com/app/id5",)"
    R"("rowid":{"$numberInt":"5"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Balloon","detail":"Fair"}}},)"
    R"({"_id":"nard","android":"market://details?id=com.pexa.nard","ios":"itms-apps://itunes.apple.com/app/id6",)"
    R"("rowid":{"$numberInt":"6"},"version":{"$numberInt":"1"},"data":{"en":{"name":"Nard","detail":"Dice"}}}])";

struct Shape {
    int width, height;  // points
    const char* name;
    float pixelsPerPoint = 1;
    simit::Insets insets = {};  // points
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height << "@" << s.pixelsPerPoint; }

// From 9:21 portrait to 21:9 landscape, phones and monitors, the desktop window at its
// smallest and one larger than a 4K monitor; and phones as a page sees them, in CSS pixels at
// their pixel ratio: upright and turned with a notch's insets, a small one turned, a browser
// window shorter than a phone's screen.
const Shape kShapes[] = {
    // clang-format off
    {450, 800, "phone_9x16"},      {1080, 1920, "phone_full_hd"}, {540, 1200, "phone_9x20"},
    {1080, 2520, "phone_9x21"},    {600, 800, "tablet_3x4"},      {800, 800, "square"},
    {1280, 720, "monitor_720p"},   {1920, 1080, "monitor_1080p"}, {2560, 1080, "monitor_21x9"},
    {320, 400, "window_minimum"},  {4200, 2400, "past_a_4k_monitor"},
    // clang-format on
    {390, 844, "phone_upright_notch", 3, {0, 34, 0, 47}},
    {844, 390, "phone_turned_notch", 3, {47, 21, 0, 0}},
    {844, 390, "phone_turned_notch_right", 3, {0, 21, 47, 0}},
    {640, 360, "small_phone_turned", 2},
    {375, 548, "browser_upright_short", 2},
    {1280, 540, "window_short_and_wide"},
};

struct Seen {
    GameObject* object;
    Rect rect;  // canvas units
};

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class LayoutScenario : public ScenarioFixture, public ::testing::WithParamInterface<Shape> {
protected:
    simit::test::LoopbackHttpServer server;

    void SetUp() override {
        ScenarioFixture::SetUp();
        ASSERT_TRUE(server.running()) << server.error();
        server.on("/rawdata", simit::test::LoopbackReply::text(kCatalogue));
        settings.set("catalogue.base_url", server.url());
        const Shape& shape = GetParam();
        const float k = shape.pixelsPerPoint;
        screenAtLaunch = {.width = static_cast<int>(std::lround(shape.width * k)),
                          .height = static_cast<int>(std::lround(shape.height * k)),
                          .dpi = 96 * k,
                          .safeArea = {shape.insets.left * k, shape.insets.bottom * k, shape.insets.right * k,
                                       shape.insets.top * k},
                          .pixelsPerPoint = k};
    }

    simit::CanvasFit fit() const { return simit::UiSystem::fit(engine->screen()); }
    // The banner's top edge in canvas units (0 while none is shown).
    float bannerTop() const {
        auto* overlay = engine->scene().findComponent<simit::app::AdOverlay>();
        GameObject* banner = overlay ? overlay->banner.get() : nullptr;
        if (!banner || !banner->activeInHierarchy()) return 0;
        return banner->getComponent<simit::RectTransform>()->rect().top();
    }
    // The part of the screen a control may use: the safe area above the banner.
    Rect usable() const {
        Rect r = fit().safe;
        const float bottom = std::max(r.y, bannerTop());
        r.height -= bottom - r.y;
        r.y = bottom;
        return r;
    }

    // Every control (an interactable button) on screen, in drawing order.
    std::vector<Seen> controls(const simit::Transform* under = nullptr) const {
        std::vector<Seen> out;
        simit::UiSystem::forEachVisible(engine->scene(), [&](GameObject& o, const simit::RectTransform& rt, float) {
            // A focus-only button over a 3D control is not one a finger reaches.
            auto* b = o.getComponent<simit::Button>();
            if (!b || !b->interactable || !b->reachByTouch) return;
            if (under && !o.transform().isChildOf(under) && &o.transform() != under) return;
            out.push_back({&o, rt.rect()});
        });
        return out;
    }
    // What a tap at `p` (canvas units) lands on: the last thing drawn there that takes taps.
    GameObject* topmostAt(Vector2 p) const {
        GameObject* top = nullptr;
        simit::UiSystem::forEachVisible(engine->scene(), [&](GameObject& o, const simit::RectTransform& rt, float) {
            if (!rt.rect().contains(p)) return;
            auto* b = o.getComponent<simit::Button>();
            auto* img = o.getComponent<simit::Image>();
            if ((b && b->interactable && b->reachByTouch) || (img && img->enabled && img->raycastTarget)) top = &o;
        });
        return top;
    }

    // Each control inside the usable area, topmost under its centre, clear of every other one.
    void expectControlsPlayable(const std::vector<Seen>& list, const std::string& screen) {
        const Rect area = usable();
        for (const Seen& c : list) {
            const std::string name = screen + ": " + c.object->name();
            EXPECT_TRUE(area.contains(c.rect)) << name << " at " << describe(c.rect) << " outside " << describe(area);
            GameObject* top = topmostAt(c.rect.center());
            EXPECT_TRUE(top && (top == c.object || top->transform().isChildOf(&c.object->transform())))
                << name << " is covered by " << (top ? top->name() : "nothing");
            for (const Seen& d : list)
                if (c.object < d.object && c.rect.overlaps(d.rect))
                    ADD_FAILURE() << screen << ": " << c.object->name() << " " << describe(c.rect) << " overlaps "
                                  << d.object->name() << " " << describe(d.rect);
        }
        expectThumbSized(list, screen);
    }

    // Points per canvas unit on this screen.
    float pointsPerUnit() const { return fit().pixelsPerUnit / engine->screen().pixelsPerPoint; }
    // One of the phones, as it was launched (not turned since).
    bool onAPhone() const { return GetParam().pixelsPerPoint > 1 && engine->screen().width == screenAtLaunch.width; }
    // A thumb's size: every control at least kit::kSmallestControl units on its short side, which on
    // a phone is at least 44 points.
    void expectThumbSized(const std::vector<Seen>& list, const std::string& screen) {
        for (const Seen& c : list) {
            const float side = std::min(c.rect.width, c.rect.height);
            EXPECT_GE(side, simit::app::kit::kSmallestControl - 0.01f)
                << screen << ": " << c.object->name() << " is " << describe(c.rect);
            if (onAPhone()) {
                EXPECT_GE(side * pointsPerUnit(), 44 - 0.01f)
                    << screen << ": " << c.object->name() << " is " << side * pointsPerUnit() << " points across";
            }
        }
    }
    // Every text shown under `root` at least kit::kSmallestText units tall, 11 points on a phone.
    void expectTextsReadable(const simit::Transform& root, const std::string& screen) {
        int seen = 0;
        simit::UiSystem::forEachVisible(engine->scene(), [&](GameObject& o, const simit::RectTransform& rt, float) {
            auto* t = o.getComponent<simit::Text>();
            if (!t || !t->enabled || t->text.empty() || t->color.a <= 0) return;
            if (!o.transform().isChildOf(&root)) return;
            ++seen;
            const float size = t->fontSize * rt.scale();
            EXPECT_GE(size, simit::app::kit::kSmallestText - 0.01f) << screen << ": \"" << t->text << "\" is " << size;
            if (onAPhone()) {
                EXPECT_GE(size * pointsPerUnit(), 11 - 0.01f)
                    << screen << ": \"" << t->text << "\" is " << size * pointsPerUnit() << " points";
            }
        });
        EXPECT_GT(seen, 0) << screen << ": no text";
    }

    // A sphere as the camera shows it: a square around its projected disc, in canvas units;
    // false when it is behind the camera.
    bool projected(const simit::Camera& cam, Vector3 centre, float radius, Rect& out) const {
        const Vector2 screen = engine->screen().size();
        const Vector3 c = cam.worldToScreenPoint(centre, screen);
        if (c.z <= radius) return false;
        float reach = 0;
        const simit::Transform& t = cam.transform();
        for (const Vector3 side : {t.right(), t.up()}) {
            const Vector3 e = cam.worldToScreenPoint(centre + side * radius, screen);
            reach = std::max(reach, glm::length(Vector2(e) - Vector2(c)));
        }
        const float k = fit().pixelsPerUnit;
        out = {(c.x - reach) / k, (c.y - reach) / k, 2 * reach / k, 2 * reach / k};
        return true;
    }
    // The area the play field must stay in: the screen above the banner.
    Rect fieldArea() const {
        const Rect screen{0, 0, fit().size.x, fit().size.y};
        return {0, bannerTop(), screen.width, screen.height - bannerTop()};
    }
    void expectInView(Vector3 centre, float radius, const std::string& what) {
        Rect r;
        ASSERT_TRUE(projected(*gc->cameraMain, centre, radius, r)) << what << " is behind the camera";
        EXPECT_TRUE(fieldArea().contains(r, 0.5f)) << what << " at " << describe(r) << " outside " << describe(fieldArea());
    }

    void openOtherGames() {
        ASSERT_TRUE(playUntilReal([&] { return menu->imageButtonPexaGames->gameObject().activeInHierarchy(); }, 2))
            << "the other-games button never showed";
        seconds(0.6f);
        tapUi(*menu->imageButtonPexaGames->gameObject().getComponent<simit::RectTransform>());
        auto* panel = menu->panelPexaGameList.get();
        ASSERT_TRUE(playUntil([&] { return panel->basePanel->activeInHierarchy() && !panel->cards().empty(); }, 120));
        seconds(1.5f);
    }

    void useNetwork(AdsController::AdProvider p) {
        AdsController::Instance().provider = p;
        frames(3);  // the menu's lift follows the new banner, then the stage and the lens
    }
};

TEST_P(LayoutScenario, MenuWithShopRewardAndOtherGamesUnderEitherBanner) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeInHierarchy() && bannerTop() > 0; }, 300))
        << "the reward button and the banner";
    ASSERT_TRUE(playUntilReal([&] { return menu->imageButtonPexaGames->gameObject().activeInHierarchy(); }, 2));
    seconds(0.6f);
    for (auto network : {AdsController::AdProvider::Google, AdsController::AdProvider::Vuno}) {
        useNetwork(network);
        const std::string screen = network == AdsController::AdProvider::Google ? "menu (first network)" : "menu (second network)";
        const std::vector<Seen> list = controls(&gc->panelMENU->transform());
        // Sound, rate, share, the day's table, replays, reward, other games and the eight shop tiles.
        ASSERT_EQ(list.size(), 15u) << screen;
        expectControlsPlayable(list, screen);
        expectTextsReadable(gc->panelMENU->transform(), screen);

        // The play button, the tea glass and the bagel: seen whole above the banner, clear of every control.
        std::vector<GameObject*> open{menu->playButton.get(), menu->cayBardagi.get(), menu->rotatingSimit.get()};
        int shapes = 0;
        while (!open.empty()) {
            GameObject* o = open.back();
            open.pop_back();
            for (simit::Transform* k : o->transform().children()) open.push_back(&k->gameObject());
            const float grow = o->transform().lossyScale().x;
            std::vector<std::pair<Vector3, float>> spheres;
            if (auto* mr = o->getComponent<simit::MeshRenderer>(); mr && mr->mesh) {
                // Every vertex, seen from the middle of the mesh's bounds.
                const Vector3 middle = (mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f;
                float reach = 0;
                for (const simit::Vertex& v : mr->mesh->vertices) reach = std::max(reach, glm::length(v.position - middle));
                spheres.push_back({o->transform().transformPoint(middle), reach * grow});
            }
            if (auto* col = o->getComponent<simit::SphereCollider>())
                spheres.push_back({o->transform().position(), col->radius * grow});
            for (const auto& [centre, radius] : spheres) {
                ++shapes;
                Rect r;
                ASSERT_TRUE(projected(*gc->cameraMain, centre, radius, r)) << o->name();
                EXPECT_TRUE(usable().contains(r, 0.5f)) << screen << ": " << o->name() << " at " << describe(r);
                for (const Seen& c : list)
                    EXPECT_FALSE(r.overlaps(c.rect)) << screen << ": " << o->name() << " " << describe(r) << " covers "
                                                     << c.object->name() << " " << describe(c.rect);
            }
        }
        EXPECT_GE(shapes, 5);
        // The score labels and the shop rows stand inside the screen too.
        for (const simit::Text* t : {menu->textScoreBest.get(), menu->textScoreLast.get(), menu->textScoreTotal.get()})
            EXPECT_TRUE(usable().contains(t->gameObject().getComponent<simit::RectTransform>()->rect())) << screen;
        // And a tap on the play button starts a run only there: its centre is not under a control.
        const Vector2 play = playButtonPoint() / fit().pixelsPerUnit;
        EXPECT_EQ(topmostAt(play), nullptr) << screen << ": the play button lies under a control";
        // The arrows reach every control.
        for (const Seen& c : list)
            EXPECT_TRUE(walkTo(*c.object->getComponent<simit::Button>())) << screen << ": no arrows lead to " << c.object->name();
    }
}

TEST_P(LayoutScenario, OtherGamesPanel) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    useNetwork(AdsController::AdProvider::Vuno);
    openOtherGames();
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = menu->panelPexaGameList.get();
    std::vector<Seen> list = controls(&panel->basePanel->transform());
    // Back and rate, and each card's two buttons where the list shows them (the rest scroll into view).
    const Rect viewport = panel->scrollAreaContainer->gameObject().transform().parent()->gameObject()
                              .getComponent<simit::RectTransform>()->rect();
    std::erase_if(list, [&](const Seen& c) { return c.object->transform().isChildOf(&panel->scrollAreaContainer->transform()) && !viewport.contains(c.rect); });
    ASSERT_GE(list.size(), 4u) << "back, rate and at least one card's two buttons in view";
    expectControlsPlayable(list, "other games");
    expectTextsReadable(panel->basePanel->transform(), "other games");
    EXPECT_TRUE(usable().contains(viewport)) << "the list " << describe(viewport);
}

// Every card's buttons are reached with the arrows: the focus moving down the list scrolls it,
// and the focused button is then wholly in the list's view with the ring around it. The wheel
// over the list scrolls it too; over the title it does nothing.
TEST_P(LayoutScenario, OtherGamesByKeysAndWheel) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    useNetwork(AdsController::AdProvider::Vuno);
    openOtherGames();
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = menu->panelPexaGameList.get();
    ASSERT_TRUE(playUntil([&] { return panel->cardCount() == 5; }, 60));
    frames(2);
    simit::Transform* areaTransform = panel->scrollAreaContainer->gameObject().transform().parent();
    ASSERT_NE(areaTransform, nullptr);
    GameObject* area = &areaTransform->gameObject();
    auto* scroll = area->getComponent<simit::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const Rect view = area->getComponent<simit::RectTransform>()->rect();
    EXPECT_TRUE(usable().contains(view)) << "the list " << describe(view);
    for (const auto& card : panel->cards()) {
        for (simit::Transform* child : card->transform().children()) {
            auto* b = child->gameObject().getComponent<simit::Button>();
            if (!b) continue;
            const std::string name = card->textTitle->text + "/" + child->gameObject().name();
            ASSERT_TRUE(walkTo(*b)) << "no arrows lead to " << name;
            frames(1);
            const Rect r = child->gameObject().getComponent<simit::RectTransform>()->rect();
            EXPECT_TRUE(view.contains(r, 0.5f)) << name << " at " << describe(r) << " is not in the view " << describe(view);
            simit::FocusRing* ring = engine->uiFocus().ring.get();
            EXPECT_TRUE(ring && ring->gameObject().activeInHierarchy()) << name;
        }
    }
    // Whole rows of cards in the view: its height is a whole number of rows.
    const float row = panel->cards()[0]->transform().parent()->gameObject().getComponent<simit::RectTransform>()->rect().height;
    const float rows = view.height / row;
    EXPECT_NEAR(rows, std::round(rows), 0.02f) << "the view shows " << rows << " rows";

    // (Where the five fit whole, the wheel has nowhere to take the list.)
    const float overflow = std::max(0.0f, panel->scrollAreaContainer->rect().height - view.height);
    scroll->scrollY = 0;
    frames(1);
    const Vector2 k = {fit().pixelsPerUnit, fit().pixelsPerUnit};
    engine->input().scroll({panel->textTitle->gameObject().getComponent<simit::RectTransform>()->rect().center() * k, 3});
    frames(1);
    EXPECT_EQ(scroll->scrollY, 0) << "the wheel over the title scrolled the list";
    engine->input().scroll({view.center() * k, 1});
    frames(1);
    EXPECT_NEAR(scroll->scrollY, std::min(overflow, simit::ScrollRect::kWheelStep), 0.01f) << "one click down the list";
    engine->input().scroll({view.center() * k, 100});
    frames(1);
    EXPECT_NEAR(scroll->scrollY, overflow, 0.01f) << "no further than the last card";
    engine->input().scroll({view.center() * k, -100});
    frames(1);
    EXPECT_EQ(scroll->scrollY, 0);
}

// The fork's mark and the tutorial hand stand on the play panel where it is designed (the hand
// 64, the mark 39 canvas units over the banner's top edge), under either network's banner.
TEST_P(LayoutScenario, ForkMarkAndTutorialHandStandWhereDesigned) {
    for (auto network : {AdsController::AdProvider::Google, AdsController::AdProvider::Vuno}) {
        SCOPED_TRACE(network == AdsController::AdProvider::Google ? "first network" : "second network");
        launchToMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(playUntil([&] { return bannerTop() > 0; }, 300));
        useNetwork(network);
        ASSERT_TRUE(startRun());
        auto* feel = engine->scene().findComponent<simit::app::RoundFeel>(true);
        ASSERT_NE(feel, nullptr);
        ASSERT_TRUE(playUntil([&] { return feel->hand.shown(); }, 120)) << "no tutorial hand";
        frames(1);
        const Rect hand = feel->hand.area();
        EXPECT_NEAR(hand.center().y - bannerTop(), 64, 0.5f) << "the hand at " << describe(hand);
        ASSERT_TRUE(leap(true));  // the next swing sends the fork, which starts out of view
        ASSERT_TRUE(playUntil([&] { return feel->forkWarning.markShown(); }, 60)) << "no fork mark";
        frames(1);
        const Rect mark = feel->forkWarning.markArea();
        EXPECT_NEAR(mark.center().y - bannerTop(), 39, 0.5f) << "the mark at " << describe(mark);
        EXPECT_TRUE(usable().contains(mark)) << "the mark at " << describe(mark);
        TearDown();
        SetUp();
    }
}

TEST_P(LayoutScenario, PlayFieldStaysInViewAboveTheBanner) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(playUntil([&] { return bannerTop() > 0; }, 300));
    useNetwork(AdsController::AdProvider::Vuno);
    ASSERT_TRUE(startRun());
    seconds(1.2f);  // the fade back in

    // At rest, the whole field: both swing extremes, the landing points, the treat's spots, the fork's way in.
    for (const simit::app::Sphere& s :
         simit::app::playFieldInWorld(gc->gameData.posSimitWaiting, gc->gameData.posSimitMoving))
        expectInView(s.centre, s.radius * 0.9f, "a field point");
    const Rect score = gc->textScore->gameObject().getComponent<simit::RectTransform>()->rect();
    EXPECT_TRUE(usable().contains(score)) << "the score " << describe(score);

    // Frame by frame over a few leaps: both bagels, this swing's treat once it lies, and the fork
    // over the last stretch of its way in.
    int checked = 0;
    afterFrame = [&] {
        if (gc->gameState != State::Swinging && gc->gameState != State::Moving) return;
        ++checked;
        const GameData& d = gc->gameData;
        for (const auto& bagel : gc->simits)
            if (bagel) expectInView(bagel->transform().position(), 1.4f * bagel->transform().lossyScale().x, "a bagel");
        if (GameObject* t = treat(); t && t->transform().parent() == &gc->containerGAME->transform() &&
                                     t->transform().position().y <= d.posSimitWaiting.y + 0.5f)
            expectInView(t->transform().position(), 0.6f, "the treat");
        const Vector3 fork = gc->fork->transform().position();
        if (glm::distance(Vector2(fork.x, fork.z), Vector2(d.posSimitWaiting.x, d.posSimitWaiting.z)) <=
            1.5f * GameData::RADIUS_RANGE)
            expectInView(fork, 1.0f, "the fork");
    };
    for (int leaps = 0; leaps < 4 && !HasFailure(); ++leaps) ASSERT_TRUE(leap(true));
    afterFrame = nullptr;
    EXPECT_GT(checked, 100);
}

TEST_P(LayoutScenario, ContinueOfferAndAdCard) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    useNetwork(AdsController::AdProvider::Vuno);
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(playUntil([&] { return AdsController::Instance().isRewardVideoReady(); }, 300));
    ASSERT_TRUE(leap(false));
    ASSERT_TRUE(playUntil([&] { return continuePanelShown(); }, 120)) << "the continue offer";
    frames(2);
    const std::vector<Seen> offer = controls(&gc->panelContinue->transform());
    ASSERT_EQ(offer.size(), 2u);
    expectControlsPlayable(offer, "continue offer");
    expectTextsReadable(gc->panelContinue->transform(), "continue offer");
    const Rect offerCard = gc->panelContinue->rect();
    EXPECT_TRUE(usable().contains(offerCard)) << "the continue card " << describe(offerCard);
    EXPECT_FALSE(offerCard.overlaps(gc->textScore->gameObject().getComponent<simit::RectTransform>()->rect()))
        << "the card covers the score";

    // Accept: the rewarded video's card, with its close control once it may be closed.
    tapUi(*offer.front().object->getComponent<simit::RectTransform>());
    ASSERT_TRUE(playUntil([&] { return card() != nullptr; }, 300)) << "the rewarded video";
    auto* overlay = engine->scene().findComponent<simit::app::AdOverlay>();
    ASSERT_TRUE(playUntil([&] { return overlay->closeButton->activeInHierarchy(); }, 2000));
    frames(1);
    const std::vector<Seen> close = controls(&overlay->card->transform());
    ASSERT_EQ(close.size(), 1u);
    expectThumbSized(close, "ad card");
    expectTextsReadable(overlay->card->transform(), "ad card");
    const Rect safe = fit().safe;
    EXPECT_TRUE(safe.contains(close.front().rect)) << "the close control " << describe(close.front().rect);
    GameObject* top = topmostAt(close.front().rect.center());
    EXPECT_TRUE(top == close.front().object || (top && top->transform().isChildOf(&close.front().object->transform())));
    const Rect countdown = overlay->countdown->gameObject().getComponent<simit::RectTransform>()->rect();
    EXPECT_TRUE(safe.contains(countdown));
    EXPECT_FALSE(countdown.overlaps(close.front().rect));
}

// The window turned from tall to wide or back while the game runs (after the other-games panel
// was opened and closed): the menu rearranges, the lift follows the banner, the closed panel stays
// out of sight, and the next run's field is in view.
TEST_P(LayoutScenario, TurningTheWindowRearrangesEveryScreen) {
    launchToMenu();
    ASSERT_FALSE(HasFatalFailure());
    useNetwork(AdsController::AdProvider::Vuno);
    ASSERT_TRUE(playUntil([&] { return menu->panelReward->activeInHierarchy() && bannerTop() > 0; }, 300));
    openOtherGames();
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = menu->panelPexaGameList.get();
    tapUi(*panel->buttonBack->gameObject().getComponent<simit::RectTransform>());
    seconds(1.2f);

    const bool wasWide = simit::app::kit::isWide(fit().size);
    simit::Screen& screen = engine->screen();
    if (GetParam().pixelsPerPoint > 1) {
        // A phone turned a quarter: its sides swap, and the notch goes with the top edge.
        std::swap(screen.width, screen.height);
        const simit::Insets i = screen.safeArea;
        screen.safeArea = {i.top, i.left, i.bottom, i.right};
    } else {
        screen.width = wasWide ? 540 : 1920;
        screen.height = wasWide ? 1200 : 1080;
    }
    frames(3);
    EXPECT_NE(simit::app::kit::isWide(fit().size), wasWide);
    const std::vector<Seen> list = controls(&gc->panelMENU->transform());
    std::vector<Seen> onScreen;
    const Rect whole{0, 0, fit().size.x, fit().size.y};
    for (const Seen& c : list)
        if (c.rect.overlaps(whole)) onScreen.push_back(c);
    // The panel's controls lie below the screen; the menu's fifteen are all there.
    EXPECT_EQ(onScreen.size(), 15u);
    expectControlsPlayable(onScreen, "menu after turning");

    ASSERT_TRUE(startRun());
    seconds(1.2f);
    for (const simit::app::Sphere& sphere :
         simit::app::playFieldInWorld(gc->gameData.posSimitWaiting, gc->gameData.posSimitMoving))
        expectInView(sphere.centre, sphere.radius * 0.9f, "a field point after turning");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutScenario, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace scenario

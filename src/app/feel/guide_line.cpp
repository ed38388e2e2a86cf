/*
 * Draws a stripe on the table from the swinging simit to where its leap would end, and brightens
 * it while that leap would catch the treat. `build` makes the hidden stripe, `runStarted` decides
 * from the saved preference whether the run gets a guide, and `step` eases its fade and glow. Once
 * `pointLanded` sees a high enough score, it switches the guide off for this run and, through the
 * preference, for later ones.
 */
#include "app/feel/guide_line.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/leap_line.h"
#include "platform/envelope.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"

namespace simit::app {

namespace {
constexpr float kHeight = 0.04f;  // just above the table, under the crumbs
constexpr float kWidth = 0.6f;
// Faint: a pencil line on the cloth; bright: a warm glow.
const Color kFaint{0.35f, 0.2f, 0.1f, 0.4f};
const Color kBright{1, 0.6f, 0.1f, 0.9f};

// A unit stripe along +z from 0 to 1, one unit wide, facing up.
std::shared_ptr<const MeshData> stripe() {
    auto m = std::make_shared<MeshData>();
    m->name = "guide_stripe";
    const Vector3 up(0, 1, 0);
    m->vertices = {{{-0.5f, 0, 0}, up, {0, 0}}, {{0.5f, 0, 0}, up, {1, 0}}, {{0.5f, 0, 1}, up, {1, 1}},
                   {{-0.5f, 0, 1}, up, {0, 1}}};
    // This winding makes both triangles face up, matching the normals; the other order would turn
    // them towards the table.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->computeBounds();
    return m;
}

}  // namespace

// The stripe's hint rests on the shared leap geometry; a miss of exactly kCatchReach does not
// count as a catch.
bool GuideLine::leapCatches(Vector3 from, Vector3 centre, Vector3 treat) {
    return leapMissDistance(from, centre, treat) < kCatchReach;
}

void GuideLine::build(Scene& scene, Transform& playRoot) {
    GameObject& o = scene.createObject("guideLine", &playRoot);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = stripe();
    r.material.unlit = true;
    r.material.transparent = true;
    r.material.color = kFaint;
    r.castShadows = r.receiveShadows = false;
    r.enabled = false;
    stripe_ = &r;
}

// A missing preference reads as 0, so a new player gets the guide.
bool GuideLine::retired() { return prefs().getInt(kPrefKey, 0) == 1; }

bool GuideLine::shown() const {
    const MeshRenderer* r = stripe_.get();
    return r && r->enabled && r->material.color.a > 0;
}

void GuideLine::runStarted() {
    activeThisRun_ = !retired();
    fade_ = 0;
}

// Clearing the flag first means later points of the run return early, so the preference is saved
// once per run at most.
void GuideLine::pointLanded(int score) {
    if (!activeThisRun_ || score < kRetireScore) return;
    activeThisRun_ = false;  // fades out from here
    Prefs& p = prefs();
    p.setInt(kPrefKey, 1);
    p.save();
}

void GuideLine::step(float dt, const GameController& gc) {
    MeshRenderer* r = stripe_.get();
    if (!r) return;
    using State = GameController::GameState;
    const AgentSimit* active = gc.simitActive();
    const bool swinging = gc.gameState == State::Swinging && active;
    // The target drops to 0 when the swing ends or the guide retires, so the stripe fades over
    // about a quarter of a second instead of vanishing.
    fade_ = approach(fade_, activeThisRun_ && swinging ? 1.0f : 0.0f, dt / 0.25f);
    r->enabled = fade_ > 0 && active;
    if (!r->enabled) {
        bright_ = false;
        return;
    }
    const GameData& d = gc.gameData;
    Vector3 from = active->transform().position();
    const Vector3 centre = d.posSimitWaiting;
    // The landing point mirrors the start through the waiting position: a start at z = -3 with the
    // centre at z = 1 gives 5.
    const Vector3 to = centre + (centre - from);
    bright_ = false;
    // The treat of this swing lies under the play root with the bagels (a caught one flies
    // under the camera).
    if (const Transform* root = active->transform().parent(); swinging && root)
        for (const Transform* child : root->children())
            if (child->gameObject().tag() == "Karper" && !child->gameObject().isPendingDestroy()) {
                Vector3 g = child->position();
                // Levelled with the centre, so the treat's own height does not count as a miss.
                g.y = centre.y;
                bright_ = leapCatches(from, centre, g);
            }
    glow_ = approach(glow_, bright_ ? 1.0f : 0.0f, dt / 0.06f);
    from.y = kHeight;
    Vector3 dir = Vector3(to.x, kHeight, to.z) - from;
    const float length = glm::length(dir);
    // With start and end together there is no direction to look along, so the stripe keeps its
    // last pose and colour.
    if (length < 1e-3f) return;
    Transform& t = r->transform();
    t.setPosition(from);
    t.lookAt(from + dir, kUp);
    // The mesh is one unit long from its near end, so scaling z by the length makes it reach
    // exactly from start to landing; the glow widens it by up to 30 percent.
    t.setLocalScale({kWidth * (1 + 0.3f * glow_), 1, length});
    Color c{kFaint.r + (kBright.r - kFaint.r) * glow_, kFaint.g + (kBright.g - kFaint.g) * glow_,
            kFaint.b + (kBright.b - kFaint.b) * glow_, kFaint.a + (kBright.a - kFaint.a) * glow_};
    // Fade multiplies the blended alpha last, so a bright stripe still vanishes fully.
    c.a *= fade_;
    r->material.color = c;
}

}  // namespace simit::app

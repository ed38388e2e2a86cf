/*
 * Two envelopes started together drive the effect: the shorter one shakes the camera, the longer
 * one sets the alpha of a pane parented to it, and running() follows the longer. beforeDrawing
 * saves the camera's position before moving it, and afterDrawing has to follow in the same frame.
 * Without that the shaken position would be saved as the next rest position and the offsets would
 * add up.
 */
#include "app/feel/miss_jolt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/portable_math.h"
#include "platform/transform.h"

namespace simit::app {

namespace {
constexpr float kAmplitude = 0.45f;  // world units at the start of the shake
constexpr float kDimmest = 0.42f;    // the pane's darkest alpha
// Sideways and up, at rates no frame rate beats with.
const Shake kShake{{1, 0.7f, 0}, {71, 53, 0}, {0, 1.3f, 0}};

std::shared_ptr<const MeshData> pane() {
    auto m = std::make_shared<MeshData>();
    m->name = "miss_dim_pane";
    const Vector3 n(0, 0, -1);
    m->vertices = {{{-2, -2, 0}, n, {0, 0}}, {{2, -2, 0}, n, {1, 0}}, {{2, 2, 0}, n, {1, 1}}, {{-2, 2, 0}, n, {0, 1}}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->computeBounds();
    return m;
}
}  // namespace

void MissJolt::build(Scene& scene, Camera& camera) {
    camera_ = &camera;
    GameObject& o = scene.createObject("missDimPane", &camera.transform());
    // Nearer than the near plane the pane would be clipped away.
    o.transform().setLocalPosition({0, 0, camera.nearClip + 0.05f});
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = pane();
    r.material.unlit = true;
    r.material.transparent = true;
    r.material.color = Color{0.05f, 0.03f, 0.02f, 0};
    r.castShadows = r.receiveShadows = false;
    r.enabled = false;
    pane_ = &r;
}

float MissJolt::dimAlpha() const {
    if (!running()) return 0;
    const float k = dim_.progress();
    // A quick rise and a slow fall: alpha reaches 0.42 at k = 0.15 and is down to 0.21 at k =
    // 0.575.
    return kDimmest * (k < 0.15f ? k / 0.15f : 1 - (k - 0.15f) / 0.85f);
}

Vector3 MissJolt::shakeOffset() const {
    if (shake_.done()) return {0, 0, 0};
    return kShake.at(shake_.age_s(), kAmplitude * shake_.fading(Ease::OutQuad));
}

void MissJolt::beforeDrawing(float dt) {
    if (!running()) return;
    if (MeshRenderer* r = pane_.get()) {
        r->material.color.a = dimAlpha();
        r->enabled = r->material.color.a > 0;
    }
    Camera* cam = camera_.get();
    const Vector3 off = shakeOffset();
    // With no offset the camera isn't touched and shaken_ stays false, so afterDrawing has nothing
    // to restore.
    if (cam && (off.x != 0 || off.y != 0)) {
        Transform& t = cam->transform();
        restPosition_ = t.position();
        t.setPosition(restPosition_ + t.right() * off.x + t.up() * off.y);
        shaken_ = true;
    }
    shake_.step(dt);
    dim_.step(dt);
    // The pane is switched off here because the next call returns at the top once the dimming is
    // done.
    if (!running())
        if (MeshRenderer* r = pane_.get()) r->enabled = false;
}

void MissJolt::afterDrawing() {
    if (!shaken_) return;
    shaken_ = false;
    if (Camera* cam = camera_.get()) cam->transform().setPosition(restPosition_);
}

}  // namespace simit::app

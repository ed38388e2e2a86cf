#include "app/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "app/meshes/meshes.h"
#include "app/ui_kit.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "round/game_data.h"

namespace simit::app {

namespace {

// How much of each object the fit keeps in view: a bagel as it grows for its leap, the treat, the fork.
constexpr float kBagelReach = (meshes::kBagelMajorRadius + meshes::kBagelMinorRadius) * 1.3f;
constexpr float kTreatReach = 0.9f;
constexpr float kForkReach = 1.6f;
// Canvas units kept free between the fitted objects and the target's edges.
constexpr float kMargin = 8;

float degrees(float radians) { return radians * 57.2957795f; }

// The pair at its start, the base direction along +z, and where the follow camera rests.
constexpr float kR = GameData::RADIUS_RANGE;
const Vector3 kWaiting{0, GameData::BAGEL_Y_POS, 0};
const Vector3 kMoving{0, GameData::BAGEL_Y_POS, kR};

std::vector<Sphere> fieldAtStart() {
    std::vector<Sphere> out;
    const float swing = GameData::SWING_ROTATION_AMOUNT;
    out.push_back({kWaiting, kBagelReach});
    for (int i = -6; i <= 6; ++i) {
        const float a = swing * static_cast<float>(i) / 6;
        const Vector3 onCircle{kR * std::sin(a), GameData::BAGEL_Y_POS, kR * std::cos(a)};
        out.push_back({onCircle, kBagelReach});                                               // the swing
        out.push_back({Vector3{-onCircle.x, onCircle.y, -onCircle.z}, kBagelReach});            // its mirror
    }
    // A treat lies on the far side, within four fifths of the swing, 0.4 to 0.9 radii away.
    for (float u : {-0.8f, 0.0f, 0.8f})
        for (float k : {0.4f, 0.9f}) {
            const float a = 3.1415927f + swing * u;
            out.push_back({Vector3{kR * k * std::sin(a), GameData::BAGEL_Y_POS, kR * k * std::cos(a)}, kTreatReach});
        }
    // The fork creeps along the base line to a quarter radius beyond the swing's base point; its
    // last stretch, from one and a half radii out, is kept in view. (Farther out it is almost
    // under the camera: showing its whole way would take a lens so wide that the bagels shrink
    // to specks.)
    for (float along : {1.25f, 1.375f, 1.5f})
        out.push_back({Vector3{0, 2 * GameData::BAGEL_Y_POS, kR * along}, kForkReach});
    return out;
}

// Where the follow camera comes to rest for the pair at its start, and where it looks.
Vector3 restPosition() { return {0, 2 * kR, 2 * kR}; }
Vector3 restFocus() { return (kWaiting + kMoving) * 0.5f; }

Vector3 toCameraSpace(const Vector3& world, const Vector3& cameraPosition, const Quaternion& cameraRotation) {
    return glm::inverse(cameraRotation) * (world - cameraPosition);
}

Rect toPixels(const Rect& canvas, float ppu) {
    return {canvas.x * ppu, canvas.y * ppu, canvas.width * ppu, canvas.height * ppu};
}

Rect inset(const Rect& r, float by) {
    const float dx = std::min(by, r.width / 2), dy = std::min(by, r.height / 2);
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

}  // namespace

Lens fitLens(std::span<const Sphere> spheres, const Rect& target, Vector2 screen) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Sphere& s : spheres) {
        const Vector3& c = s.centre;
        if (c.z <= s.radius) continue;  // behind the camera or around it: no lens can show it
        const float spread = std::asin(std::min(0.95f, s.radius / glm::length(c)));
        const float ax = std::atan2(c.x, c.z), ay = std::atan2(c.y, c.z);
        x0 = std::min(x0, std::tan(ax - spread));
        x1 = std::max(x1, std::tan(ax + spread));
        y0 = std::min(y0, std::tan(ay - spread));
        y1 = std::max(y1, std::tan(ay + spread));
    }
    if (x1 <= x0 || y1 <= y0 || target.width <= 0 || target.height <= 0 || screen.x <= 0 || screen.y <= 0)
        return {};
    // Pixels per unit of the view plane at distance one: the same along both axes.
    float k = std::min(target.width / (x1 - x0), target.height / (y1 - y0));
    float fov = degrees(2 * std::atan(screen.y / (2 * k)));
    if (fov > 150 || fov < 5) {
        fov = std::clamp(fov, 5.0f, 150.0f);
        k = screen.y / (2 * std::tan(fov / 57.2957795f / 2));
    }
    const Vector2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vector2 centre = target.center();
    return {fov, {(centre.x - screen.x / 2 - k * middle.x) / screen.x, (centre.y - screen.y / 2 - k * middle.y) / screen.y}};
}

const std::vector<Sphere>& playFieldAtRest() {
    static const std::vector<Sphere> field = [] {
        const Vector3 eye = restPosition();
        const Quaternion look = lookRotation(restFocus() - eye, kUp);
        std::vector<Sphere> out = fieldAtStart();
        for (Sphere& s : out) s.centre = toCameraSpace(s.centre, eye, look);
        return out;
    }();
    return field;
}

std::vector<Sphere> playFieldInWorld(Vector3 waiting, Vector3 moving) {
    const float turn = std::atan2(moving.x - waiting.x, moving.z - waiting.z);
    const float c = std::cos(turn), s = std::sin(turn);
    std::vector<Sphere> out = fieldAtStart();
    for (Sphere& sphere : out) {
        const Vector3 p = sphere.centre - kWaiting;
        sphere.centre = waiting + Vector3{p.x * c + p.z * s, p.y, p.z * c - p.x * s};
    }
    return out;
}

Rect CameraFraming::playTarget() const {
    const Screen& screen = engine().screen();
    const float ppu = UiSystem::fit(screen).pixelsPerUnit;
    const RectTransform* area = playArea.get();
    if (!area) return {0, 0, screen.size().x, screen.size().y};
    Rect r = area->rect();
    // On a wide canvas the score stands in the top left corner, beside the field.
    if (!kit::isWide(UiSystem::fit(screen).size)) r.height = std::max(0.0f, r.height - scoreBand);
    return toPixels(inset(r, kMargin), ppu);
}

Rect CameraFraming::menuTarget() const {
    const Screen& screen = engine().screen();
    const float ppu = UiSystem::fit(screen).pixelsPerUnit;
    const RectTransform* stage = menuStage.get();
    if (!stage) return {0, 0, screen.size().x, screen.size().y};
    return toPixels(stage->rect(), ppu);
}

void CameraFraming::measureMenu() {
    measured_ = true;
    menuWorld_.clear();
    GameObject* root = menuRoot.get();
    if (!root) return;
    std::vector<Transform*> open{&root->transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        for (Transform* k : t->children()) open.push_back(k);
        const Vector3 scale = t->lossyScale();
        const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        if (auto* mr = t->gameObject().getComponent<MeshRenderer>(); mr && mr->mesh) {
            // The smallest sphere about the bounds' middle that holds every vertex: it does not
            // change as the bagel spins.
            const Vector3 middle = (mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f;
            float reach = 0;
            for (const Vertex& v : mr->mesh->vertices) reach = std::max(reach, glm::length(v.position - middle));
            menuWorld_.push_back({t->transformPoint(middle), reach * grow});
        }
        if (auto* col = t->gameObject().getComponent<SphereCollider>())
            menuWorld_.push_back({t->position(), col->radius * grow});  // a tap there starts a run
    }
}

void CameraFraming::onCreate() {
    Ref<CameraFraming> self(this);
    engine().addPump([self] {
        if (CameraFraming* f = self.get()) f->frame();
    });
}

void CameraFraming::frame() {
    Camera* cam = camera.get();
    if (!cam) return;
    const Vector2 screen = engine().screen().size();
    GameObject* menu = menuRoot.get();
    Lens lens;
    if (menu && menu->activeInHierarchy()) {
        if (!measured_) measureMenu();
        const Transform& t = cam->transform();
        std::vector<Sphere> seen = menuWorld_;
        for (Sphere& s : seen) s.centre = toCameraSpace(s.centre, t.position(), t.rotation());
        lens = fitLens(seen, menuTarget(), screen);
    } else {
        lens = fitLens(playFieldAtRest(), playTarget(), screen);
    }
    cam->fieldOfView = lens.fieldOfView;
    cam->lensShift = lens.lensShift;
}

}  // namespace simit::app

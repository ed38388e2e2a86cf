// The table field, the camera follow, the glasses, the crumb container and
// the bagel pair.
#include <array>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "progress/game_progress.h"
#include "round/agent_glass.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"

using namespace simit;

namespace {
// Builds the floor, glasses, crumb container and bagels, and keeps floor and camera with the play.
// The floor is a fixed set of tables: UpdateTablePositions shifts them by whole fields around
// gameData.posCameraFocus, which UpdateCameraPosition eases towards the middle of the pair. The
// camera, the glass checks and new bagels take their places from posSimitWaiting and
// posSimitMoving, so those must be current before the calls. The Create methods run once from
// onCreate, except CreateSimits, which StartNewGame calls again for a fresh pair.
constexpr std::array<const char*, 5> kTableTextures{"Textures/TableA", "Textures/TableB", "Textures/TableC",
                                                     "Textures/TableD", "Textures/TableE"};

// Turns an empty container reference into a null parent instead of dereferencing it.
Transform* transformOf(const Ref<GameObject>& o) { return o ? &o->transform() : nullptr; }
}  // namespace

// The grid starts at the origin and reaches 160 on both axes, so it is not centred on the pair;
// the recycling passes in StartNewGame bring it around the focus.
void GameController::CreateTables() {
    GameObject& container = scene().createObject("_CONTAINER_TABLE");
    container.transform().setParent(transformOf(containerGAME), true);
    for (int i = 0; i < TABLE_ROW_COUNT; ++i) {
        for (int j = 0; j < TABLE_ROW_COUNT; ++j) {
            GameObject* table = resources().instantiate(templateTable, scene());
            if (!table) continue;  // the resource store has logged the missing template
            table->setName("_TABLE_(" + std::to_string(i) + "," + std::to_string(j) + ")");
            table->transform().setParent(&container.transform(), true);
            table->transform().setLocalScale(Vector3(TABLE_SCALE));
            table->transform().setPosition({TABLE_DISTANCE * static_cast<float>(i), 0,
                                            TABLE_DISTANCE * static_cast<float>(j)});
            if (auto* renderer = table->getComponentInChildren<MeshRenderer>()) {
                renderer->receiveShadows = false;
                // Neighbours, along an edge or a corner, never share a texture; recycling by
                // whole fields keeps the pattern seamless.
                const std::size_t texture = static_cast<std::size_t>((i + 2 * j + 3) % 5);
                renderer->material.shader = "Standard";
                // A step along i changes the index by 1, along j by 2, and diagonally by 3 or 1,
                // none a multiple of 5. Tile (0,0) gets 3, (1,0) gets 4, (0,1) gets 0 and (1,1)
                // gets 1. The seams match because the row count equals the number of textures.
                renderer->material.mainTexture = resources().texture(kTableTextures[texture]);
                renderer->material.setColor("_Color", Color::white());
                renderer->material.setFloat("_Glossiness", 0.5f);
            }
            listTables.emplace_back(table);
        }
    }
}

// The field is 200 wide, so half is 100. With the focus at x = 130 a table at x = 0 is 130 behind
// and moves to x = 200, now 70 ahead. A call shifts a table by at most one field per axis.
void GameController::UpdateTablePositions() {
    const float width = TABLE_DISTANCE * static_cast<float>(TABLE_ROW_COUNT);
    const float half = width / 2;
    const Vector3& focus = gameData.posCameraFocus;
    for (const auto& ref : listTables) {
        GameObject* table = ref.get();
        if (!table) continue;
        Transform& t = table->transform();
        Vector3 p = t.position();
        const Vector3 before = p;
        // Strict: a table exactly half a field away stays.
        if (p.x - focus.x > half) p.x -= width;
        else if (p.x - focus.x < -half) p.x += width;
        if (p.z - focus.z > half) p.z -= width;
        else if (p.z - focus.z < -half) p.z += width;
        if (p != before) t.setPosition(p);
    }
}

// A table exactly half a field away passes here, just as UpdateTablePositions leaves it in place.
// If this test were stricter, the loop in StartNewGame would never end on such a table. With no
// tables left the answer is true.
bool GameController::TablesAroundFocus() const {
    const float half = TABLE_DISTANCE * static_cast<float>(TABLE_ROW_COUNT) / 2;
    const Vector3& focus = gameData.posCameraFocus;
    for (const auto& ref : listTables) {
        const GameObject* table = ref.get();
        if (!table) continue;
        const Vector3 p = table->transform().position();
        const float dx = p.x - focus.x;
        const float dz = p.z - focus.z;
        if (dx > half || dx < -half || dz > half || dz < -half) return false;
    }
    return true;
}

void GameController::UpdateCameraPosition() {
    Camera* cam = cameraMain.get();
    const Vector3& w = gameData.posSimitWaiting;
    const Vector3& m = gameData.posSimitMoving;
    Vector3& focus = gameData.posCameraFocus;
    // Moves the focus 5% of the way to the pair's midpoint: from 0 towards 10 it goes to 0.5, then
    // 0.975. The share is per call, not per second. It comes before the camera check because the
    // tables follow the focus even without a camera.
    focus = (w - (w - m) * 0.5f) * 0.05f + focus * 0.95f;
    if (!cam) return;
    Transform& t = cam->transform();
    t.lookAt(focus, kUp);  // from where the camera stands before this step's move
    // The camera heads for a point one gap behind the swinging bagel, opposite the waiting one:
    // with w.x = 10 and m.x = 4 that is x = -2. It covers 3% of the way per call.
    const Vector3 target(w.x - (w.x - m.x) * 2, 2 * GameData::RADIUS_RANGE, w.z - (w.z - m.z) * 2);
    t.setPosition(target * 0.03f + t.position() * 0.97f);
}

void GameController::CreateGlasses() {
    GameObject& container = scene().createObject("_CONTAINER_GLASSES");
    containerGlass = &container;
    container.transform().setParent(transformOf(containerGAME), true);
    for (std::size_t i = 0; i < glasses.size(); ++i) {
        GameObject* glass = resources().instantiate(templateGlass, scene());
        // A glass that could not be made leaves its slot empty, and the loops over glasses skip
        // it.
        if (!glass) continue;
        glass->transform().setParent(&container.transform(), true);
        AgentGlass* agent = glass->getComponent<AgentGlass>();
        glasses[i] = agent;
        if (agent) agent->PlaceStartingPosition();
    }
}

void GameController::CheckGlassPositions() {
    // Where the active bagel lands when the player taps at the centre of the next swing.
    const Vector3 landing = 2.0f * gameData.posSimitWaiting - gameData.posSimitMoving;
    for (const auto& ref : glasses) {
        AgentGlass* glass = ref.get();
        if (!glass) continue;
        // Glasses between 1.5 and 5 ranges from the landing point stay put. One at 1.2 ranges is
        // moved out of the way, and one at 6 has been left behind and is placed anew.
        const float d = glm::distance(glass->transform().position(), landing);
        if (d < 1.5f * GameData::RADIUS_RANGE) glass->MoveSomewhereSafe();
        else if (d > 5 * GameData::RADIUS_RANGE) glass->PlaceStartingPosition();
    }
}

// StartNewGame calls this, so a plate chosen in the menu appears with the next run. The template
// is loaded once and shared by the glasses.
void GameController::UpdateGlassPlateTextures() {
    const GoodPtr& selected = GameProgress::Instance().data.selectedPlate;
    if (!selected) {
        log::warning("no plate skin selected; the glasses keep their plates");
        return;
    }
    const TemplateRef plateTemplate = resources().loadTemplate(selected->templatePath);
    for (const auto& ref : glasses)
        if (AgentGlass* glass = ref.get()) glass->UpdatePlate(plateTemplate);
}

// Later pairs use the same container; their crumbs are destroyed one by one with the old bagels.
void GameController::CreateSesameContainer() {
    GameObject& container = scene().createObject("_CONTAINER_SESAMES");
    containerSesame = &container;
    container.transform().setParent(transformOf(containerGAME), true);
}

// Overwrites both slots of simits without destroying what they held, so a caller replacing a pair
// must copy the old references first, as StartNewGame does.
void GameController::CreateSimits() {
    const GoodPtr skin = GameProgress::Instance().data.selectedSimit;
    const TemplateRef bagelTemplate = skin ? resources().loadTemplate(skin->templatePath) : nullptr;
    if (!skin) log::warning("no bagel skin selected; the bagels are made without one");
    for (int i = 0; i < 2; ++i) {
        GameObject* made = resources().instantiate(bagelTemplate, scene());
        // Without its template a bagel is still made, unseen, so the round goes on.
        GameObject& o = made ? *made : scene().createObject();
        o.transform().setParent(transformOf(containerGAME), true);
        AgentSimit& agent = o.addComponent<AgentSimit>();
        simits[static_cast<std::size_t>(i)] = &agent;
        agent.data = skin;
        o.setName("SIMIT_" + std::to_string(i));
    }
    AgentSimit* active = simitActive();
    AgentSimit* waiting = simitInactive();
    active->transform().setPosition(gameData.posSimitMoving);
    waiting->transform().setPosition(gameData.posSimitWaiting);
    // Positions and partners are set before the roles, because Deactivate turns the waiting bagel
    // towards its partner at once.
    active->SetPair(*waiting);
    waiting->SetPair(*active);
    waiting->Deactivate();
    active->Activate();
    if (Text* label = textScore.get()) label->text = "0";
    if (GameObject* badge = canvasKarper.get()) {
        // A new pair must not add a second spin: the badge keeps one turn every 5 s.
        tweens().kill(badge->transform());
        tweens().rotateBy(badge->transform(), {0, 360, 0}, 5).setEase(Ease::Linear).setLoops(-1);
    }
}

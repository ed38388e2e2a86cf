#include "app/templates.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/meshes/meshes.h"
#include "app/meshes/skins.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "round/agent_glass.h"
#include "round/agent_karper.h"

namespace simit::app {

namespace {

using MeshPtr = std::shared_ptr<const MeshData>;

void quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n, Color col) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}, col});
    m.vertices.push_back({b, n, {1, 0}, col});
    m.vertices.push_back({c, n, {1, 1}, col});
    m.vertices.push_back({d, n, {0, 1}, col});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A box of full extents `size`, centred at `center`.
MeshData box(Vector3 size, Color col, Vector3 center = {0, 0, 0}) {
    MeshData m;
    const Vector3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
    quad(m, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), {0, 1, 0}, col);
    quad(m, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), {0, -1, 0}, col);
    quad(m, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), {0, 0, 1}, col);
    quad(m, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), {0, 0, -1}, col);
    quad(m, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), {1, 0, 0}, col);
    quad(m, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), {-1, 0, 0}, col);
    m.computeBounds();
    return m;
}

// An upright cylinder from y0 to y1, radii at the bottom and top, closed at both ends.
MeshData cylinder(float rBottom, float rTop, float y0, float y1, Color col, int segments = 24) {
    MeshData m;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        quad(m, d0 * rBottom + Vector3(0, y0, 0), d1 * rBottom + Vector3(0, y0, 0), d1 * rTop + Vector3(0, y1, 0),
             d0 * rTop + Vector3(0, y1, 0), glm::normalize(d0 + d1), col);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y1, 0}, {0, 1, 0}, {0.5f, 0.5f}, col});
        m.vertices.push_back({d0 * rTop + Vector3(0, y1, 0), {0, 1, 0}, {0, 0}, col});
        m.vertices.push_back({d1 * rTop + Vector3(0, y1, 0), {0, 1, 0}, {1, 0}, col});
        m.vertices.push_back({{0, y0, 0}, {0, -1, 0}, {0.5f, 0.5f}, col});
        m.vertices.push_back({d1 * rBottom + Vector3(0, y0, 0), {0, -1, 0}, {1, 0}, col});
        m.vertices.push_back({d0 * rBottom + Vector3(0, y0, 0), {0, -1, 0}, {0, 0}, col});
        for (std::uint32_t k = 0; k < 6; ++k) m.indices.push_back(base + k);
    }
    m.computeBounds();
    return m;
}

constexpr std::array<Color, 4> kPlateColors{Color::rgb8(236, 232, 222), Color::rgb8(70, 110, 170),
                                            Color::rgb8(190, 60, 50), Color::rgb8(212, 175, 55)};

GameObject& meshObject(Scene& scene, const std::string& name, const MeshPtr& mesh, Transform* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    return o;
}

MeshPtr share(MeshData m, const std::string& name) {
    m.name = name;
    return std::make_shared<const MeshData>(std::move(m));
}

}  // namespace

void registerTemplates(Resources& resources) {
    const std::array<std::string, 4> bagelPaths{"Prefabs/simitA", "Prefabs/simitB", "Prefabs/simitC",
                                                "Prefabs/simitD"};
    for (std::size_t i = 0; i < bagelPaths.size(); ++i) {
        MeshPtr mesh = share(meshes::bagel(meshes::kBagelSkins[i]), bagelPaths[i]);
        resources.registerTemplate(bagelPaths[i], [mesh](Scene& s) -> GameObject& {
            return meshObject(s, "simit", mesh);
        });
    }

    std::array<MeshPtr, 4> plates;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        const std::string path = "Prefabs/tabak" + std::to_string(i + 1);
        plates[i] = share(cylinder(meshes::kPlateRadius, meshes::kPlateRadius * 1.1f, 0, 0.12f, kPlateColors[i]), path);
        resources.registerTemplate(path, [mesh = plates[i]](Scene& s) -> GameObject& {
            return meshObject(s, "tabak", mesh);
        });
    }

    // Flat, exactly kTableWidth across at unit scale: tables are scaled by 2000 and spaced 40 apart.
    const float w = meshes::kTableWidth;
    MeshPtr table = share(box({w, w * 0.01f, w}, Color::white(), {0, -w * 0.005f, 0}), "table");
    resources.registerTemplate("Prefabs/table", [table](Scene& s) -> GameObject& {
        return meshObject(s, "table", table);
    });

    MeshPtr treat = share(box({0.8f, 0.8f, 0.8f}, Color::rgb8(230, 90, 140)), "karper");
    resources.registerTemplate("Prefabs/karper", [treat](Scene& s) -> GameObject& {
        GameObject& root = s.createObject("karper");
        root.setTag("Karper");
        auto& volume = root.addComponent<SphereCollider>();
        volume.radius = 0.6f;
        volume.isTrigger = true;
        GameObject& spin = meshObject(s, "spin", treat, &root.transform());
        auto& agent = root.addComponent<AgentKarper>();
        agent.container = &spin;
        return root;
    });

    MeshPtr glass = share(cylinder(0.45f, 0.6f, meshes::kPlateWellTop, meshes::kGlassHeight,
                                   Color{0.85f, 0.92f, 0.95f, 0.45f}),
                          "glass");
    MeshPtr tea = share(cylinder(0.4f, 0.5f, meshes::kPlateWellTop + 0.05f, meshes::kGlassHeight * 0.75f,
                                 Color::rgb8(150, 40, 20)),
                        "tea");
    MeshPtr firstPlate = plates[0];
    resources.registerTemplate("Prefabs/glass", [glass, tea, firstPlate](Scene& s) -> GameObject& {
        GameObject& root = s.createObject("glass");
        // The plate volume sits on the glass's own object, so a contact reaches the touched glass.
        root.setTag("Plate");
        auto& volume = root.addComponent<SphereCollider>();
        volume.radius = meshes::kPlateRadius;
        volume.isTrigger = true;
        GameObject& cup = meshObject(s, "tea_glass", glass, &root.transform());
        cup.getComponent<MeshRenderer>()->material.transparent = true;
        meshObject(s, "tea", tea, &root.transform());
        GameObject& plate = meshObject(s, "plate", firstPlate, &root.transform());
        auto& agent = root.addComponent<AgentGlass>();
        agent.plate = &plate;
        return root;
    });
}

}  // namespace simit::app

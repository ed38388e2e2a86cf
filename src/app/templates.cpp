#include "app/templates.h"

#include <array>
#include <functional>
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

GameObject& meshObject(Scene& scene, const std::string& name, const MeshPtr& mesh, Transform* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    return o;
}

// Replaces whatever name the mesh builder gave: the treat arrives as "lokum" and is stored as
// "karper". After this the mesh is const, because many objects point at it.
MeshPtr share(MeshData m, const std::string& name) {
    m.name = name;
    return std::make_shared<const MeshData>(std::move(m));
}

// A mesh built the first time an object needs it: the skins nobody has picked
// cost nothing at start (the shop shows them as pictures).
class LazyMesh {
public:
    LazyMesh(std::function<MeshData()> make, std::string name) : make_(std::move(make)), name_(std::move(name)) {}
    // Builds on the first call and returns the same mesh afterwards. The maker is dropped once
    // used, freeing what it captured. Nothing here locks, so calls must stay on one thread.
    const MeshPtr& get() {
        if (!mesh_) {
            mesh_ = share(make_(), name_);
            make_ = nullptr;
        }
        return mesh_;
    }

private:
    std::function<MeshData()> make_;
    std::string name_;
    MeshPtr mesh_;
};
using LazyMeshPtr = std::shared_ptr<LazyMesh>;

LazyMeshPtr lazy(std::function<MeshData()> make, const std::string& name) {
    return std::make_shared<LazyMesh>(std::move(make), name);
}

}  // namespace

void registerTemplates(Resources& resources, meshes::Detail detail) {
    const std::array<std::string, 4> bagelPaths{"Prefabs/simitA", "Prefabs/simitB", "Prefabs/simitC",
                                                "Prefabs/simitD"};
    for (std::size_t i = 0; i < bagelPaths.size(); ++i) {
        LazyMeshPtr mesh = lazy([i, detail] { return meshes::bagel(meshes::kBagelSkins[i], detail); }, bagelPaths[i]);
        resources.registerTemplate(bagelPaths[i], [mesh](Scene& s) -> GameObject& {
            return meshObject(s, "simit", mesh->get());
        });
    }

    std::array<LazyMeshPtr, 4> plates;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        const std::string path = "Prefabs/tabak" + std::to_string(i + 1);
        // In play a saucer is never more than a few dozen pixels across.
        const meshes::Detail plateDetail = detail == meshes::Detail::Light ? meshes::Detail::Small : detail;
        plates[i] = lazy([i, plateDetail] { return meshes::plate(meshes::kPlateSkins[i], plateDetail); }, path);
        resources.registerTemplate(path, [mesh = plates[i]](Scene& s) -> GameObject& {
            return meshObject(s, "tabak", mesh->get());
        });
    }

    // Exactly kTableWidth across at unit scale: tables are scaled by 2000 and spaced 40 apart.
    LazyMeshPtr table = lazy(meshes::tableTop, "table");
    resources.registerTemplate("Prefabs/table", [table](Scene& s) -> GameObject& {
        return meshObject(s, "table", table->get());
    });

    LazyMeshPtr treat = lazy(meshes::treat, "karper");
    resources.registerTemplate("Prefabs/karper", [treat](Scene& s) -> GameObject& {
        GameObject& root = s.createObject("karper");
        root.setTag("Karper");
        auto& volume = root.addComponent<SphereCollider>();
        volume.radius = 0.6f;
        volume.isTrigger = true;
        GameObject& spin = meshObject(s, "spin", treat->get(), &root.transform());
        auto& agent = root.addComponent<AgentKarper>();
        agent.container = &spin;
        return root;
    });

    LazyMeshPtr glass = lazy([detail] { return meshes::teaGlass(detail); }, "glass");
    LazyMeshPtr tea = lazy([detail] { return meshes::teaInGlass(detail); }, "tea");
    LazyMeshPtr firstPlate = plates[0];
    resources.registerTemplate("Prefabs/glass", [glass, tea, firstPlate](Scene& s) -> GameObject& {
        GameObject& root = s.createObject("glass");
        // The plate volume sits on the glass's own object, so a contact reaches the touched glass.
        root.setTag("Plate");
        auto& volume = root.addComponent<SphereCollider>();
        volume.radius = meshes::kPlateRadius;
        volume.isTrigger = true;
        // The glass stands in the plate's well; it is drawn see-through, the tea inside it opaque.
        GameObject& cup = meshObject(s, "tea_glass", glass->get(), &root.transform());
        cup.transform().setLocalPosition({0, meshes::kPlateWellTop, 0});
        cup.getComponent<MeshRenderer>()->material.transparent = true;
        meshObject(s, "tea", tea->get(), &cup.transform());
        GameObject& plate = meshObject(s, "plate", firstPlate->get(), &root.transform());
        auto& agent = root.addComponent<AgentGlass>();
        agent.plate = &plate;
        return root;
    });
}

}  // namespace simit::app

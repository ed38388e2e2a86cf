// The table tile: one square, so that scaled by 2000 it is 40 units wide and
// meets its neighbours edge to edge.
#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {

MeshData tableTop() {
    MeshData mesh;
    mesh.name = "table";
    MeshBuilder b(mesh);
    const float h = kTableWidth * 0.5f;
    const std::uint32_t a = b.vertex({-h, 0, -h}, kUp, {0, 0}, Color::white());
    const std::uint32_t c1 = b.vertex({-h, 0, h}, kUp, {0, 1}, Color::white());
    const std::uint32_t c2 = b.vertex({h, 0, h}, kUp, {1, 1}, Color::white());
    const std::uint32_t d = b.vertex({h, 0, -h}, kUp, {1, 0}, Color::white());
    b.quad(a, c1, c2, d);
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

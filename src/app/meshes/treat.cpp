// The treat: a cube of rose Turkish delight rolled in powdered sugar, the
// sugar thickest on top where it settles.
#include <cmath>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {

MeshData treat() {
    MeshData mesh = roundedBox({.size = {0.8f, 0.72f, 0.8f},
                                .radius = 0.13f,
                                .roundSegments = 3,
                                .flatSegments = 7,
                                .color = Color::rgb8(226, 96, 128)});
    mesh.name = "lokum";
    const Color sugar = Color::rgb8(252, 246, 244);
    MeshRng rng(77);
    for (Vertex& v : mesh.vertices) {
        float settle = 0.25f + 0.45f * std::max(0.0f, v.normal.y);
        float dust = rng.uniform() < settle ? rng.range(0.55f, 0.95f) : rng.range(0.1f, 0.3f);
        v.color = mixColor(v.color, sugar, dust);
    }
    return mesh;
}

}  // namespace simit::meshes

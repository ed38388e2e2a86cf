// Mesh data: what a mesh renderer draws. Plain values built on the CPU (by the
// object templates' procedural builders); a backend uploads them once and
// keeps its own copy, keyed by the mesh's address in the resource store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace simit {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color = Color::white();  // per-vertex tint, multiplied with the material colour
};

struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // No back face of it ever shows (a solid, or a shape that stands on its
    // open side): the renderer leaves the back faces out before they cost anything.
    bool closed = false;

    // Bounds in local units, kept up to date by the builders (ray casts and culling use them).
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};
    void computeBounds();
};

}  // namespace simit

/*
 * Computes a mesh's axis-aligned bounds from its vertex positions, with both corners at the origin
 * when there are no vertices.
 */
#include "platform/mesh.h"

#include <algorithm>

namespace simit {

void MeshData::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vector3(0);
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

}  // namespace simit

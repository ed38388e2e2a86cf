// A box with rounded edges and corners. Each face is a grid whose outer rows
// bend over the rounding, spaced evenly in angle, so edges look round with
// few vertices and normals are smooth everywhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {
namespace {

// Coordinates across a face from -half to +half: the rounding in equal
// angles, the flat middle in equal steps.
std::vector<float> faceSteps(float half, float radius, int round, int flat) {
    const float inner = half - radius;
    std::vector<float> s;
    for (int k = round; k >= 1; --k) s.push_back(-(inner + radius * std::tan(kPi / 4 * k / static_cast<float>(round))));
    for (int k = 0; k <= flat; ++k) s.push_back(-inner + 2 * inner * static_cast<float>(k) / static_cast<float>(flat));
    for (int k = 1; k <= round; ++k) s.push_back(inner + radius * std::tan(kPi / 4 * k / static_cast<float>(round)));
    if (inner <= 0) s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

}  // namespace

MeshData roundedBox(const RoundedBox& box) {
    MeshData mesh;
    mesh.name = "rounded_box";
    mesh.closed = true;
    MeshBuilder b(mesh);
    const Vector3 half = box.size * 0.5f;
    const float r = std::clamp(box.radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vector3 inner = half - Vector3(r);
    const int round = std::max(1, box.roundSegments);
    const int flat = std::max(1, box.flatSegments);

    struct Face { Vector3 n, u, v; };
    // u x v = n, so each grid is counter-clockwise seen from outside.
    const std::array<Face, 6> faces{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                     {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                     {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                     {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                     {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                     {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}};
    for (const Face& f : faces) {
        const float hu = glm::dot(glm::abs(f.u), half), hv = glm::dot(glm::abs(f.v), half);
        const float hn = glm::dot(glm::abs(f.n), half);
        const std::vector<float> su = faceSteps(hu, r, round, flat), sv = faceSteps(hv, r, round, flat);
        const std::uint32_t first = b.next();
        for (std::size_t j = 0; j < sv.size(); ++j) {
            for (std::size_t i = 0; i < su.size(); ++i) {
                Vector3 q = f.n * hn + f.u * su[i] + f.v * sv[j];
                Vector3 core = glm::clamp(q, -inner, inner);
                Vector3 d = q - core;
                Vector3 n = glm::length(d) > 0 ? glm::normalize(d) : f.n;
                Vector2 uv{(su[i] / hu) * 0.5f + 0.5f, (sv[j] / hv) * 0.5f + 0.5f};
                b.vertex(core + n * r, n, uv, box.color);
            }
        }
        const auto w = static_cast<std::uint32_t>(su.size());
        for (std::uint32_t j = 0; j + 1 < sv.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < w; ++i) {
                std::uint32_t a = first + j * w + i;
                b.quad(a, a + 1, a + 1 + w, a + w);
            }
        }
    }
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

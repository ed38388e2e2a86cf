// The 3D play button of the menu: a domed tea-red disc with a cream ring and
// a raised cream triangle with rounded corners, facing +z.
#include <array>
#include <cmath>
#include <vector>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {
namespace {

constexpr int kSegments = 48;
const Color kDisc = Color::rgb8(236, 84, 36);  // bright against the dark menu: the call to action
const Color kCream = Color::rgb8(255, 250, 238);

void disc(MeshBuilder& b) {
    const std::vector<ProfilePoint> backFace{{0, -0.15f, kDisc}, {0.9f, -0.15f, kDisc}};
    const std::vector<ProfilePoint> edge{{0.9f, -0.15f, kDisc}, {0.97f, -0.13f, kDisc}, {1.0f, -0.06f, kDisc},
                                         {1.0f, 0.06f, kDisc},  {0.97f, 0.13f, kDisc},  {0.9f, 0.155f, kDisc},
                                         {0.86f, 0.16f, kCream}, {0.8f, 0.163f, kCream}, {0.78f, 0.164f, kDisc},
                                         {0.5f, 0.172f, kDisc},  {0.2f, 0.178f, kDisc},  {0, 0.18f, kDisc}};
    lathe(b, backFace, kSegments);
    lathe(b, edge, kSegments);
}

// The triangle's outline, counter-clockwise seen from +z, with each corner
// rounded by an arc; returns points and their outward normals.
void triangleOutline(std::vector<Vector2>& points, std::vector<Vector2>& normals) {
    const float size = 0.75f, corner = 0.1f;
    const int arcSteps = 4;
    const std::array<float, 3> angles{0, 2 * kPi / 3, 4 * kPi / 3};
    for (float a : angles) {
        Vector2 dir{std::cos(a), std::sin(a)};
        Vector2 centre = dir * (size - corner * 2);  // corner circles sit inside the sharp triangle
        for (int k = 0; k <= arcSteps; ++k) {
            float na = a - kPi / 3 + (2 * kPi / 3) * static_cast<float>(k) / static_cast<float>(arcSteps);
            Vector2 n{std::cos(na), std::sin(na)};
            points.push_back(centre + n * corner);
            normals.push_back(n);
        }
    }
}

void triangle(MeshData& mesh) {
    MeshBuilder b(mesh);
    std::vector<Vector2> pts, nrm;
    triangleOutline(pts, nrm);
    const float z0 = 0.15f, z1 = 0.3f;
    const auto n = static_cast<std::uint32_t>(pts.size());
    // Walls: bottom and top rings with the outline's normals.
    const std::uint32_t wall = b.next();
    for (std::uint32_t i = 0; i < n; ++i) {
        b.vertex({pts[i].x, pts[i].y, z0}, {nrm[i].x, nrm[i].y, 0}, {0, 0}, kCream);
        b.vertex({pts[i].x, pts[i].y, z1}, {nrm[i].x, nrm[i].y, 0}, {0, 1}, kCream);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t j = (i + 1) % n;
        b.quad(wall + 2 * i, wall + 2 * j, wall + 2 * j + 1, wall + 2 * i + 1);
    }
    // The flat top, a fan from the centre.
    const std::uint32_t centre = b.vertex({0, 0, z1}, kForward, {0.5f, 0.5f}, kCream);
    for (std::uint32_t i = 0; i < n; ++i) b.vertex({pts[i].x, pts[i].y, z1}, kForward, {0.5f, 0.5f}, kCream);
    for (std::uint32_t i = 0; i < n; ++i) b.triangle(centre, centre + 1 + i, centre + 1 + (i + 1) % n);
}

}  // namespace

MeshData playButton() {
    MeshData mesh;
    mesh.name = "play_button";
    mesh.closed = true;
    MeshBuilder b(mesh);
    disc(b);
    turnUpToForward(mesh, 0);
    triangle(mesh);
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

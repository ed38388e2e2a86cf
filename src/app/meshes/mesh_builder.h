// Helpers the mesh builders share: appending vertices and triangles, and
// surfaces of revolution. Internal to src/app/meshes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "app/meshes/skins.h"
#include "platform/mesh.h"

namespace simit::meshes {

inline Color toColor(Rgb8 c, float alpha = 1) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha}; }
Color mixColor(Color a, Color b, float t);
Color scaleColor(Color c, float k);  // rgb only

// A fixed-seed generator, so every build of a mesh is the same mesh.
class MeshRng {
public:
    explicit MeshRng(std::uint64_t seed) : state_(seed) {}
    float uniform();  // [0, 1)
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int below(int n);

private:
    std::uint64_t state_;
};

class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t vertex(Vector3 position, Vector3 normal, Vector2 uv, Color color);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // a, b, c, d counter-clockwise seen from outside.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // A triangle wound so that its face agrees with its vertices' normals.
    void orientedTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_.vertices.size()); }
    MeshData& mesh() { return mesh_; }

private:
    MeshData& mesh_;
};

// Area-weighted smooth normals for the vertices from `firstVertex` on, from
// the triangles from `firstIndex` on.
void smoothNormals(MeshData& mesh, std::uint32_t firstVertex, std::size_t firstIndex);

// Turns positions and normals from `firstVertex` on by a quarter turn about
// +x, so that what faced +y faces +z.
void turnUpToForward(MeshData& mesh, std::uint32_t firstVertex);

// One point of a lathe profile in the (radius, height) plane.
struct ProfilePoint {
    float radius;
    float height;
    Color color = Color::white();
    int part = 0;  // which part of the object the point belongs to, for colouring
};

// Colour of a lathe vertex from its profile point and its angle (radians,
// measured from +z toward +x).
using LatheColor = std::function<Color(const ProfilePoint&, float angle)>;

// Turns each profile strip round the y axis. Within a strip normals are
// smooth; separate strips meet at a crease. A strip's outside is on the
// right of its direction of travel: walk outer walls upward, tops inward,
// inner walls downward and bottoms outward.
void lathe(MeshBuilder& b, std::span<const ProfilePoint> strip, int segments, const LatheColor& color = {});

// Points on a Catmull-Rom curve through `controls`, `perSpan` points a span.
std::vector<ProfilePoint> smoothProfile(std::span<const ProfilePoint> controls, int perSpan);

}  // namespace simit::meshes

// The fork: a handle, a narrow neck widening into the head, and four tines,
// each a loft of rounded-rectangle sections along +z with a gentle bow, so it
// flies tines first at whatever it looks at.
#include <cmath>
#include <span>
#include <vector>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {
namespace {

constexpr int kRing = 12;  // points round each section

struct Station {
    float z;
    float halfWidth;
    float halfThickness;
};

// The fork's bow: handle end and tines both rise a little.
float bow(float z) { return 0.018f * z * z; }

// Section outline point k: a superellipse, between a rectangle and an ellipse.
Vector2 section(int k, float w, float t) {
    float a = 2 * kPi * static_cast<float>(k) / kRing;
    float c = std::cos(a), s = std::sin(a);
    auto shape = [](float v) { return std::copysign(std::pow(std::abs(v), 0.5f), v); };
    return {w * shape(c), t * shape(s)};
}

// Lofts the stations with x offset `x`, closed by a point before the first
// and after the last station.
void loft(MeshData& mesh, std::span<const Station> st, float x, float capBack, float capFront, Color color) {
    MeshBuilder b(mesh);
    const std::uint32_t firstVertex = b.next();
    const std::size_t firstIndex = mesh.indices.size();
    const std::uint32_t back = b.vertex({x, bow(st.front().z - capBack), st.front().z - capBack}, -kForward, {0, 0}, color);
    for (std::size_t i = 0; i < st.size(); ++i) {
        for (int k = 0; k < kRing; ++k) {
            Vector2 p = section(k, st[i].halfWidth, st[i].halfThickness);
            float v = static_cast<float>(i) / static_cast<float>(st.size() - 1);
            b.vertex({x + p.x, bow(st[i].z) + p.y, st[i].z}, kUp, {static_cast<float>(k) / kRing, v}, color);
        }
    }
    const std::uint32_t front = b.vertex({x, bow(st.back().z + capFront), st.back().z + capFront}, kForward, {1, 1}, color);
    auto ring = [&](std::size_t i, int k) {
        return back + 1 + static_cast<std::uint32_t>(i * kRing + static_cast<std::size_t>((k + kRing) % kRing));
    };
    for (int k = 0; k < kRing; ++k) b.triangle(ring(0, k + 1), ring(0, k), back);
    for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        for (int k = 0; k < kRing; ++k) b.quad(ring(i, k), ring(i, k + 1), ring(i + 1, k + 1), ring(i + 1, k));
    }
    for (int k = 0; k < kRing; ++k) b.triangle(ring(st.size() - 1, k), ring(st.size() - 1, k + 1), front);
    smoothNormals(mesh, firstVertex, firstIndex);
}

}  // namespace

MeshData tableFork() {
    MeshData mesh;
    mesh.name = "catal";
    mesh.closed = true;
    const Color steel = Color::rgb8(204, 208, 216);
    const std::vector<Station> body{
        {-2.96f, 0.16f, 0.05f}, {-2.88f, 0.25f, 0.075f}, {-2.7f, 0.28f, 0.085f}, {-2.0f, 0.27f, 0.085f},
        {-1.0f, 0.2f, 0.07f},   {-0.25f, 0.11f, 0.06f},  {0.2f, 0.12f, 0.05f},   {0.6f, 0.25f, 0.045f},
        {0.95f, 0.36f, 0.04f},  {1.1f, 0.37f, 0.04f}};
    loft(mesh, body, 0, 0.04f, 0.01f, steel);
    const std::vector<Station> tine{
        {1.0f, 0.06f, 0.035f}, {2.0f, 0.055f, 0.033f}, {2.7f, 0.045f, 0.03f}, {2.92f, 0.03f, 0.022f}};
    for (float x : {-0.27f, -0.09f, 0.09f, 0.27f}) loft(mesh, tine, x, 0.01f, 0.08f, steel);
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

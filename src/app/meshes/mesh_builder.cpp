/*
 * Builds indexed triangle geometry in a caller's MeshData, and holds the colour, random and
 * profile helpers that feed it. MeshBuilder appends vertices and hands back their indices, which
 * its triangle calls then join up. A profile can pass through smoothProfile for extra points, then
 * lathe sweeps it into rings of vertices. The two post-passes rewrite vertices already in the
 * mesh, from a given index to the end, so when they run relative to later appends matters.
 */
#include "app/meshes/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace simit::meshes {

Color mixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scaleColor(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

float MeshRng::uniform() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift keeps 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24 and never rounds up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 24);
}

// The cap keeps the result at n - 1 should the float product round up to n. n must be at least 1:
// for 0 this returns -1.
int MeshRng::below(int n) { return std::min(n - 1, static_cast<int>(uniform() * static_cast<float>(n))); }

std::uint32_t MeshBuilder::vertex(Vector3 position, Vector3 normal, Vector2 uv, Color color) {
    mesh_.vertices.push_back({position, normal, uv, color});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::orientedTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = mesh_.vertices[a];
    const auto& vb = mesh_.vertices[b];
    const auto& vc = mesh_.vertices[c];
    Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // Summing the three normals lets the corners outvote one that leans away. A zero dot product,
    // as with a degenerate face, keeps the order given.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) {
        triangle(a, c, b);
    } else {
        triangle(a, b, c);
    }
}

void smoothNormals(MeshData& mesh, std::uint32_t firstVertex, std::size_t firstIndex) {
    for (std::size_t v = firstVertex; v < mesh.vertices.size(); ++v) mesh.vertices[v].normal = Vector3(0);
    for (std::size_t i = firstIndex; i + 2 < mesh.indices.size(); i += 3) {
        auto& a = mesh.vertices[mesh.indices[i]];
        auto& b = mesh.vertices[mesh.indices[i + 1]];
        auto& c = mesh.vertices[mesh.indices[i + 2]];
        // Left unnormalised on purpose: its length is twice the triangle's area, which is what
        // weights the sum.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (std::size_t v = firstVertex; v < mesh.vertices.size(); ++v) {
        float len = glm::length(mesh.vertices[v].normal);
        // Vertices that no triangle uses, or whose faces cancel out, have no direction to
        // normalise and get kUp.
        mesh.vertices[v].normal = len > 0 ? mesh.vertices[v].normal / len : kUp;
    }
}

void turnUpToForward(MeshData& mesh, std::uint32_t firstVertex) {
    // (0, 1, 0) becomes (0, 0, 1). This is a rotation, not a mirror, so the triangles' winding
    // stays valid and the indices need no change.
    auto turn = [](Vector3 p) { return Vector3{p.x, -p.z, p.y}; };
    for (std::size_t v = firstVertex; v < mesh.vertices.size(); ++v) {
        mesh.vertices[v].position = turn(mesh.vertices[v].position);
        mesh.vertices[v].normal = turn(mesh.vertices[v].normal);
    }
}

void lathe(MeshBuilder& b, std::span<const ProfilePoint> strip, int segments, const LatheColor& color) {
    const auto rows = strip.size();
    if (rows < 2 || segments < 3) return;
    // Profile normals from the neighbours' direction: (dy, -dr) is the right-hand side.
    std::vector<Vector2> normals(rows);
    std::vector<float> lengths(rows, 0);
    for (std::size_t i = 0; i < rows; ++i) {
        const auto& prev = strip[i == 0 ? 0 : i - 1];
        const auto& next = strip[i + 1 == rows ? i : i + 1];
        Vector2 t{next.radius - prev.radius, next.height - prev.height};
        // A wall going up has t = (0, 1) and n = (1, 0), away from the axis; a top going inward
        // has t = (-1, 0) and n = (0, 1), up.
        Vector2 n{t.y, -t.x};
        float len = glm::length(n);
        normals[i] = len > 0 ? n / len : Vector2(0, 1);
        if (i > 0) {
            lengths[i] = lengths[i - 1] + glm::length(Vector2(strip[i].radius - strip[i - 1].radius,
                                                              strip[i].height - strip[i - 1].height));
        }
    }
    const float total = lengths.back() > 0 ? lengths.back() : 1.0f;
    const std::uint32_t first = b.next();
    for (std::size_t i = 0; i < rows; ++i) {
        // Runs to segments inclusive: the last column repeats the first one's position so that u
        // can reach 1 at the seam instead of wrapping back to 0.
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float s = std::sin(a), c = std::cos(a);
            const ProfilePoint& p = strip[i];
            Vector3 pos{p.radius * s, p.height, p.radius * c};
            Vector3 n{normals[i].x * s, normals[i].y, normals[i].x * c};
            Color col = color ? color(p, a) : p.color;
            b.vertex(pos, n, {static_cast<float>(j) / static_cast<float>(segments), lengths[i] / total}, col);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rows; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // With 48 segments the stride is 49, so v10 sits 49 after v00, at the same angle one
            // row on.
            std::uint32_t v00 = first + i * stride + j, v01 = v00 + 1;
            std::uint32_t v10 = v00 + stride, v11 = v10 + 1;
            // A row on the axis collapses to a point: keep only the triangle that has area.
            if (strip[i].radius > 0) b.triangle(v00, v01, v11);
            if (strip[i + 1].radius > 0) b.triangle(v00, v11, v10);
        }
    }
}

std::vector<ProfilePoint> smoothProfile(std::span<const ProfilePoint> controls, int perSpan) {
    std::vector<ProfilePoint> out;
    const auto n = controls.size();
    if (n < 2) return {controls.begin(), controls.end()};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The end spans lack an outer neighbour, so the end control stands in for it, here and for
        // p3.
        const auto& p0 = controls[i == 0 ? 0 : i - 1];
        const auto& p1 = controls[i];
        const auto& p2 = controls[i + 1];
        const auto& p3 = controls[i + 2 < n ? i + 2 : n - 1];
        // t stops short of 1 because the next span starts on that control; the last one is
        // appended after the loop. 16 controls at 3 a span give 15 * 3 + 1 = 46 points.
        for (int k = 0; k < perSpan; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(perSpan);
            auto cr = [t](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                               (-a + 3 * b - 3 * c + d) * t * t * t);
            };
            out.push_back({cr(p0.radius, p1.radius, p2.radius, p3.radius),
                           cr(p0.height, p1.height, p2.height, p3.height), mixColor(p1.color, p2.color, t),
                           p1.part});
        }
    }
    out.push_back(controls.back());
    return out;
}

}  // namespace simit::meshes

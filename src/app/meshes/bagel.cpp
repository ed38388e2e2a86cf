// The bagel: a ring of two twisted strands of dough, as a simit is rolled,
// under raised seeds or sprinkles. The crust is coloured per vertex: browned
// ridges, paler grooves between the strands, a darker underside.
#include <algorithm>
#include <cmath>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {
namespace {

// Segments round the ring and round the dough; the light ring keeps four a twist.
constexpr int kAround = 72, kAroundLight = 56;
constexpr int kTube = 28, kTubeLight = 18;
constexpr int kTwists = 14;      // strand crossings round the ring (whole, so the rope closes)
constexpr float kRope = 0.075f;  // depth of the grooves, as a part of the minor radius

float ropePhase(float u, float v) { return std::cos(2 * v - static_cast<float>(kTwists) * u); }

// A point of the crust: u round the ring (from +z toward +x), v round the
// dough (0 outward, pi/2 up).
Vector3 crust(float u, float v) {
    float rho = kBagelMinorRadius * (1.0f + kRope * ropePhase(u, v));
    // A little flatter underneath, where it lay on the tray.
    float squash = 0.9f + 0.06f * std::sin(v);
    float ring = kBagelMajorRadius + rho * std::cos(v);
    return {ring * std::sin(u), rho * std::sin(v) * squash, ring * std::cos(u)};
}

Vector3 crustNormal(float u, float v) {
    const float h = 1e-3f;
    Vector3 du = crust(u + h, v) - crust(u - h, v);
    Vector3 dv = crust(u, v + h) - crust(u, v - h);
    return glm::normalize(glm::cross(du, dv));
}

Color crustColor(const BagelPalette& pal, float u, float v, MeshRng& rng) {
    float groove = std::clamp(0.5f - 0.7f * ropePhase(u, v), 0.0f, 1.0f);
    Color c = mixColor(toColor(pal.crustRidge), toColor(pal.crustGroove), groove * 0.8f);
    float under = std::clamp(-std::sin(v) * 1.5f, 0.0f, 1.0f);
    c = mixColor(c, toColor(pal.crustBottom), under);
    return scaleColor(c, rng.range(0.94f, 1.05f));
}

// One seed or sprinkle: a low five-point lens lying on the crust.
void addTopping(MeshBuilder& b, Vector3 at, Vector3 n, Vector3 along, Vector3 size, Color color) {
    Vector3 side = glm::normalize(glm::cross(n, along));
    Vector3 sink = -n * (size.z * 0.4f);  // the rim sits in the crust, so no gap shows
    const std::uint32_t top = b.vertex(at + n * size.z, n, {0.5f, 0.5f}, color);
    const std::uint32_t tipA = b.vertex(at + along * size.x + sink, glm::normalize(along + n * 0.6f), {1, 0.5f}, color);
    const std::uint32_t tipB = b.vertex(at - along * size.x + sink, glm::normalize(-along + n * 0.6f), {0, 0.5f}, color);
    const std::uint32_t left = b.vertex(at + side * size.y + sink, glm::normalize(side + n * 0.6f), {0.5f, 1}, color);
    const std::uint32_t right = b.vertex(at - side * size.y + sink, glm::normalize(-side + n * 0.6f), {0.5f, 0}, color);
    b.orientedTriangle(top, tipA, left);
    b.orientedTriangle(top, left, tipB);
    b.orientedTriangle(top, tipB, right);
    b.orientedTriangle(top, right, tipA);
}

}  // namespace

MeshData bagel(BagelSkin skin, Detail detail) {
    const bool light = detail != Detail::Full;
    const int around = light ? kAroundLight : kAround;
    const int tube = light ? kTubeLight : kTube;
    const BagelPalette pal = bagelPalette(skin);
    MeshData mesh;
    mesh.name = "simit";
    mesh.closed = true;
    MeshBuilder b(mesh);
    MeshRng rng(1000u + static_cast<unsigned>(skin));

    for (int i = 0; i <= around; ++i) {
        // The seam column repeats the first one exactly, so the ring closes without a crack.
        int ii = i % around;
        float u = 2 * kPi * static_cast<float>(ii) / static_cast<float>(around);
        for (int j = 0; j <= tube; ++j) {
            float v = 2 * kPi * static_cast<float>(j % tube) / static_cast<float>(tube);
            MeshRng tint(static_cast<std::uint64_t>(ii * 131 + (j % tube)));
            b.vertex(crust(u, v), crustNormal(u, v),
                     {static_cast<float>(i) / static_cast<float>(around), static_cast<float>(j) / static_cast<float>(tube)},
                     crustColor(pal, u, v, tint));
        }
    }
    const auto stride = static_cast<std::uint32_t>(tube + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(around); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(tube); ++j) {
            std::uint32_t a = i * stride + j, bb = (i + 1) * stride + j;
            b.quad(a, bb, bb + 1, a + 1);
        }
    }

    const bool sprinkles = pal.toppingKind == Topping::Sprinkles;
    const bool small = pal.topping[0].r < 100;  // black sesame and poppy are finer
    const Vector3 size = sprinkles ? Vector3{0.065f, 0.016f, 0.016f}
                         : small   ? Vector3{0.038f, 0.021f, 0.014f}
                                   : Vector3{0.056f, 0.027f, 0.02f};
    for (int k = 0; k < pal.toppingCount; ++k) {
        float u = rng.range(0, 2 * kPi);
        // From the outer flank over the crown to the inner flank; the underside stays bare.
        float v = rng.range(-0.5f, kPi + 0.5f);
        Vector3 n = crustNormal(u, v);
        Vector3 tangent = glm::normalize(crust(u + 1e-3f, v) - crust(u - 1e-3f, v));
        Vector3 bitangent = glm::normalize(glm::cross(n, tangent));
        float turn = rng.range(0, kPi);
        Vector3 along = tangent * std::cos(turn) + bitangent * std::sin(turn);
        Color c = scaleColor(toColor(pal.topping[static_cast<std::size_t>(rng.below(4))]), rng.range(0.92f, 1.05f));
        addTopping(b, crust(u, v), n, along, size * rng.range(0.85f, 1.1f), c);
    }
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

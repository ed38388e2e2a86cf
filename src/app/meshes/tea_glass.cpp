// The tulip-shaped tea glass: a thick foot, a round belly, a narrow waist and
// a flared lip, with walls of real thickness so it reads as glass when drawn
// translucent. The tea is its own mesh, filled to just above the waist.
#include <algorithm>
#include <vector>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {
namespace {

constexpr int kSegments = 32, kSegmentsLight = 20;
constexpr float kWall = 0.035f;
constexpr float kFloor = 0.28f;      // the inside bottom; the foot below is solid glass
constexpr float kTeaLevel = 2.45f;

const Color kGlass{0.90f, 0.95f, 1.0f, 0.28f};
const Color kGlassFoot{0.90f, 0.95f, 1.0f, 0.5f};

// The outside, from the foot's edge up to the lip (scaled to kGlassHeight).
std::vector<ProfilePoint> outerWall(Detail detail) {
    const float k = kGlassHeight / 3.0f;
    std::vector<ProfilePoint> c{{0.50f, 0.0f},  {0.55f, 0.05f}, {0.57f, 0.18f}, {0.63f, 0.45f},
                                {0.70f, 0.85f}, {0.68f, 1.15f}, {0.59f, 1.5f},  {0.53f, 1.85f},
                                {0.56f, 2.2f},  {0.66f, 2.55f}, {0.75f, 2.85f}, {0.79f, 3.0f}};
    for (auto& p : c) {
        p.height *= k;
        p.color = p.height < kFloor ? kGlassFoot : kGlass;
    }
    return smoothProfile(c, detail != Detail::Full ? 2 : 3);
}

// The inside radius at height y, following the outer wall less the wall's thickness.
float innerRadiusAt(const std::vector<ProfilePoint>& outer, float y) {
    for (std::size_t i = 1; i < outer.size(); ++i) {
        if (outer[i].height >= y) {
            const auto& a = outer[i - 1];
            const auto& c = outer[i];
            float t = (y - a.height) / std::max(1e-6f, c.height - a.height);
            return a.radius + (c.radius - a.radius) * t - kWall;
        }
    }
    return outer.back().radius - kWall;
}

}  // namespace

MeshData teaGlass(Detail detail) {
    const int segments = detail != Detail::Full ? kSegmentsLight : kSegments;
    MeshData mesh;
    mesh.name = "cay_bardagi";
    MeshBuilder b(mesh);
    const std::vector<ProfilePoint> outer = outerWall(detail);
    const float lip = outer.back().height;

    // Underside, walked outward so it faces down.
    const std::vector<ProfilePoint> bottom{{0, 0, kGlassFoot}, {outer.front().radius, 0, kGlassFoot}};
    lathe(b, bottom, segments);
    lathe(b, outer, segments);
    // The lip's top, inward.
    const std::vector<ProfilePoint> rim{{outer.back().radius, lip, kGlass},
                                        {outer.back().radius - kWall, lip, kGlass}};
    lathe(b, rim, segments);
    // Inner wall, downward, rounding into the floor and across it to the axis.
    std::vector<ProfilePoint> inner;
    for (auto it = outer.rbegin(); it != outer.rend() && it->height > kFloor + 0.25f; ++it) {
        inner.push_back({it->radius - kWall, it->height, kGlass});
    }
    const float r0 = innerRadiusAt(outer, kFloor + 0.25f);
    inner.push_back({r0, kFloor + 0.25f, kGlass});
    inner.push_back({r0 * 0.85f, kFloor + 0.06f, kGlass});
    inner.push_back({r0 * 0.55f, kFloor, kGlassFoot});
    inner.push_back({0, kFloor, kGlassFoot});
    lathe(b, inner, segments);
    mesh.computeBounds();
    return mesh;
}

MeshData teaInGlass(Detail detail) {
    const int segments = detail != Detail::Full ? kSegmentsLight : kSegments;
    MeshData mesh;
    mesh.name = "cay";
    mesh.closed = true;  // the glass around it is see-through and stays two-sided
    MeshBuilder b(mesh);
    const Color tea = Color::rgb8(150, 38, 10);
    const Color surface = Color::rgb8(176, 58, 16);
    const std::vector<ProfilePoint> outer = outerWall(detail);
    // Just inside the glass, so the two never fight for the same pixels.
    const float inset = 0.012f;
    const float bottomY = kFloor + 0.01f;

    std::vector<ProfilePoint> wall;
    const float lowR = innerRadiusAt(outer, kFloor + 0.25f) - inset;
    wall.push_back({lowR * 0.55f - inset, bottomY, tea});
    wall.push_back({lowR * 0.85f, kFloor + 0.07f, tea});
    for (float y = kFloor + 0.25f; y < kTeaLevel; y += 0.1f) wall.push_back({innerRadiusAt(outer, y) - inset, y, tea});
    const float topR = innerRadiusAt(outer, kTeaLevel) - inset;
    wall.push_back({topR, kTeaLevel, tea});

    const std::vector<ProfilePoint> bottom{{0, bottomY, tea}, {wall.front().radius, bottomY, tea}};
    lathe(b, bottom, segments);
    lathe(b, wall, segments);
    const std::vector<ProfilePoint> top{{topR, kTeaLevel, surface}, {topR * 0.5f, kTeaLevel, surface}, {0, kTeaLevel, surface}};
    lathe(b, top, segments);
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

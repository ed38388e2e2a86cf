// The procedural meshes: well-formed for the renderer (indices in range,
// unit normals, faces wound to agree with their normals, bounds right) and
// sized as the game's templates and physics expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/meshes/meshes.h"

namespace {

using namespace simit;
using namespace simit::meshes;

struct Built {
    std::string name;
    std::function<MeshData()> build;
};

std::vector<Built> allMeshes() {
    std::vector<Built> all{{"fork", tableFork},         {"table", tableTop},
                           {"treat", treat},            {"play_button", playButton},
                           {"rounded_box", [] { return roundedBox(RoundedBox{}); }}};
    // The round meshes at both levels of detail.
    const char* bagels[] = {"bagel_classic", "bagel_pekmez", "bagel_poppy", "bagel_chocolate"};
    for (const Detail d : {Detail::Full, Detail::Light}) {
        const std::string suffix = d == Detail::Light ? "_light" : "";
        all.push_back({"tea_glass" + suffix, [d] { return teaGlass(d); }});
        all.push_back({"tea" + suffix, [d] { return teaInGlass(d); }});
        for (std::size_t i = 0; i < kBagelSkins.size(); ++i)
            all.push_back({bagels[i] + suffix, [i, d] { return bagel(kBagelSkins[i], d); }});
        for (std::size_t i = 0; i < kPlateSkins.size(); ++i)
            all.push_back({"plate_" + std::to_string(i + 1) + suffix, [i, d] { return plate(kPlateSkins[i], d); }});
    }
    return all;
}

void PrintTo(const Built& b, std::ostream* os) { *os << b.name; }

class EveryMesh : public testing::TestWithParam<Built> {};

TEST_P(EveryMesh, IsWellFormed) {
    const MeshData m = GetParam().build();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, m.boundsMin)));
        ASSERT_TRUE(glm::all(glm::lessThanEqual(v.position, m.boundsMax)));
    }
}

// A face wound against its normals is culled from the outside: a hole in the mesh.
TEST_P(EveryMesh, FacesAgreeWithNormals) {
    const MeshData m = GetParam().build();
    int against = 0, faces = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-10f) continue;
        ++faces;
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++against;
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(against, 0) << "of " << faces << " faces";
}

INSTANTIATE_TEST_SUITE_P(Meshes, EveryMesh, testing::ValuesIn(allMeshes()),
                         [](const testing::TestParamInfo<Built>& p) { return p.param.name; });

TEST(TableTop, IsExactlyTwoHundredthsWideFacingUp) {
    const MeshData m = tableTop();
    EXPECT_EQ(m.boundsMax.x - m.boundsMin.x, kTableWidth);
    EXPECT_EQ(m.boundsMax.z - m.boundsMin.z, kTableWidth);
    EXPECT_EQ(m.boundsMin.x, -m.boundsMax.x);
    EXPECT_EQ(m.boundsMin.z, -m.boundsMax.z);
    EXPECT_EQ(m.boundsMin.y, 0.0f);
    EXPECT_EQ(m.boundsMax.y, 0.0f);
    // Scaled as the game scales tables, neighbours 40 apart meet edge to edge.
    EXPECT_FLOAT_EQ((m.boundsMax.x - m.boundsMin.x) * 2000.0f, 40.0f);
    Vector2 uvMin(1), uvMax(0);
    for (const Vertex& v : m.vertices) {
        EXPECT_EQ(v.normal, kUp);
        uvMin = glm::min(uvMin, v.uv);
        uvMax = glm::max(uvMax, v.uv);
    }
    EXPECT_EQ(uvMin, Vector2(0, 0));
    EXPECT_EQ(uvMax, Vector2(1, 1));
}

TEST(Bagel, FitsItsTriggerSphereAndBudget) {
    for (BagelSkin skin : kBagelSkins)
    for (const Detail detail : {Detail::Full, Detail::Light}) {
        const MeshData m = bagel(skin, detail);
        float reach = 0;
        for (const Vertex& v : m.vertices) reach = std::max(reach, glm::length(v.position));
        // The crust's rope and the seeds stand a little proud of the 1.38 torus.
        EXPECT_LT(reach, 1.25f + 0.25f);
        EXPECT_GT(reach, 1.25f);
        EXPECT_LT(m.boundsMax.y, 0.5f);
        EXPECT_GT(m.boundsMin.y, -0.5f);
        EXPECT_LE(m.vertices.size(), 4000u);
    }
}

// The four skins must look different in the round, as in the shop.
TEST(Bagel, SkinsDifferInColour) {
    std::vector<Vector3> means;
    for (BagelSkin skin : kBagelSkins) {
        const MeshData m = bagel(skin);
        Vector3 sum(0);
        for (const Vertex& v : m.vertices) sum += Vector3(v.color.r, v.color.g, v.color.b);
        means.push_back(sum / static_cast<float>(m.vertices.size()));
    }
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j) EXPECT_GT(glm::length(means[i] - means[j]), 0.03f) << i << " " << j;
}

TEST(Plate, HasItsRadiusAndAWellForTheGlass) {
    for (PlateSkin skin : kPlateSkins)
    for (const Detail detail : {Detail::Full, Detail::Light, Detail::Small}) {
        const MeshData m = plate(skin, detail);
        EXPECT_NEAR(m.boundsMax.x, kPlateRadius, 0.01f);
        EXPECT_NEAR(m.boundsMin.z, -kPlateRadius, 0.01f);
        EXPECT_NEAR(m.boundsMin.y, 0.0f, 1e-4f);
        // The highest point under the glass's foot is the well's floor.
        float underFoot = 0;
        for (const Vertex& v : m.vertices) {
            if (std::hypot(v.position.x, v.position.z) < 0.5f) underFoot = std::max(underFoot, v.position.y);
        }
        EXPECT_NEAR(underFoot, kPlateWellTop, 1e-4f);
    }
}

TEST(TeaGlass, StandsThreeTallTranslucentWithTheTeaInside) {
  for (const Detail detail : {Detail::Full, Detail::Light}) {
    SCOPED_TRACE(detail == Detail::Light ? "light" : "full");
    const MeshData glass = teaGlass(detail);
    const MeshData tea = teaInGlass(detail);
    EXPECT_NEAR(glass.boundsMin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(glass.boundsMax.y, kGlassHeight, 0.05f);
    for (const Vertex& v : glass.vertices) EXPECT_LT(v.color.a, 1.0f);
    for (const Vertex& v : tea.vertices) EXPECT_EQ(v.color.a, 1.0f);
    EXPECT_TRUE(glm::all(glm::lessThan(glass.boundsMin, tea.boundsMin)));
    EXPECT_TRUE(glm::all(glm::lessThan(tea.boundsMax, glass.boundsMax)));
    // The tulip: the waist is narrower than both the belly and the lip.
    auto widthAt = [&](float y) {
        float r = 0;
        for (const Vertex& v : glass.vertices) {
            if (std::abs(v.position.y - y) < 0.06f) r = std::max(r, std::hypot(v.position.x, v.position.z));
        }
        return r;
    };
    EXPECT_LT(widthAt(1.85f), widthAt(0.85f));
    EXPECT_LT(widthAt(1.85f), widthAt(2.95f));
  }
}

// The light meshes, for a software rasteriser, are the same objects with far fewer vertices.
TEST(MeshDetail, LightRoundMeshesAreMuchLighter) {
    const auto lighter = [](const MeshData& full, const MeshData& light) {
        return static_cast<double>(light.vertices.size()) < 0.7 * static_cast<double>(full.vertices.size());
    };
    EXPECT_TRUE(lighter(teaGlass(), teaGlass(Detail::Light)));
    EXPECT_TRUE(lighter(teaInGlass(), teaInGlass(Detail::Light)));
    for (PlateSkin skin : kPlateSkins) EXPECT_TRUE(lighter(plate(skin), plate(skin, Detail::Light)));
    // Seen only small, a saucer without motifs round its rim is lighter still; the petals and tulips keep theirs.
    EXPECT_TRUE(lighter(plate(PlateSkin::Porcelain, Detail::Light), plate(PlateSkin::Porcelain, Detail::Small)));
    EXPECT_EQ(plate(PlateSkin::Iznik, Detail::Small).vertices.size(), plate(PlateSkin::Iznik, Detail::Light).vertices.size());
    // The bagel keeps every seed: its crust alone carries the saving.
    for (BagelSkin skin : kBagelSkins) {
        const MeshData full = bagel(skin), light = bagel(skin, Detail::Light);
        EXPECT_LT(light.vertices.size(), full.vertices.size() * 4 / 5);
    }
}

TEST(Fork, IsSixLongWithTinesForward) {
    const MeshData m = tableFork();
    EXPECT_NEAR(m.boundsMax.z - m.boundsMin.z, 6.0f, 0.1f);
    // Four separate tines: across the fork near their tips, four runs of metal.
    std::vector<float> xs;
    for (const Vertex& v : m.vertices) {
        if (v.position.z > 2.5f) xs.push_back(v.position.x);
    }
    std::sort(xs.begin(), xs.end());
    int runs = xs.empty() ? 0 : 1;
    for (std::size_t i = 1; i < xs.size(); ++i) runs += xs[i] - xs[i - 1] > 0.05f ? 1 : 0;
    EXPECT_EQ(runs, 4);
}

TEST(Treat, IsAboutEightTenthsAcross) {
    const MeshData m = treat();
    const Vector3 size = m.boundsMax - m.boundsMin;
    EXPECT_NEAR(size.x, 0.8f, 0.01f);
    EXPECT_NEAR(size.z, 0.8f, 0.01f);
}

TEST(PlayButton, IsADiscAboutTwoAcrossFacingForward) {
    const MeshData m = playButton();
    EXPECT_NEAR(m.boundsMax.x - m.boundsMin.x, 2.0f, 0.05f);
    EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 2.0f, 0.05f);
    EXPECT_LT(m.boundsMax.z - m.boundsMin.z, 0.6f);
    // The triangle stands out on the front.
    EXPECT_GT(m.boundsMax.z, 0.25f);
}

// Radius close to half the smallest side makes the flat part vanish; the box
// must stay closed and keep its size.
TEST(RoundedBox, KeepsItsSizeForAnyRadius) {
    for (float radius : {0.0f, 0.1f, 0.25f, 0.5f}) {
        const MeshData m = roundedBox({.size = {1, 0.5f, 2}, .radius = radius});
        const Vector3 size = m.boundsMax - m.boundsMin;
        EXPECT_NEAR(size.x, 1.0f, 1e-4f) << radius;
        EXPECT_NEAR(size.y, 0.5f, 1e-4f) << radius;
        EXPECT_NEAR(size.z, 2.0f, 1e-4f) << radius;
    }
}

}  // namespace

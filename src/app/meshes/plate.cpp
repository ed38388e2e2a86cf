// The saucer under a tea glass: a foot ring, a shallow well, a slope up to a
// rolled lip. The four skins paint it in vertex colours after the shop
// pictures: a gold rim, an Iznik blue-and-turquoise pattern, red tulips, or
// hammered copper.
#include <cmath>
#include <vector>

#include "app/meshes/mesh_builder.h"
#include "app/meshes/meshes.h"

namespace simit::meshes {
namespace {

constexpr int kSegments = 80;       // enough for twelve petals round the rim
constexpr int kSegmentsLight = 48;  // four to a petal, six to a tulip (fewer would show on the curve of a big rim)
constexpr int kSegmentsSmall = 24;  // the curve of a rim a few dozen pixels across, for the skins without motifs round
enum Part { kUnder = 0, kTop = 1 };

std::vector<ProfilePoint> profile(bool light) {
    const float R = kPlateRadius;
    const float w = kPlateWellTop;
    // Walked as the lathe wants it: underside outward, then the top inward.
    std::vector<ProfilePoint> under{{0.0f, 0.03f}, {0.66f, 0.03f}, {0.70f, 0.0f}, {0.80f, 0.0f},
                                    {0.84f, 0.035f}, {1.1f, 0.085f}, {1.35f, 0.14f}, {R - 0.03f, 0.185f},
                                    {R, 0.21f}};
    // The light saucer leaves out what faces the table (the bottom inside the
    // foot, the foot's sole and its inner side: the plate stands on them, and
    // the camera is always above it) and takes the top's control points as
    // they are: the lip is a couple of pixels high on screen, and the normals
    // stay smooth.
    if (light) under.erase(under.begin(), under.begin() + 3);
    std::vector<ProfilePoint> top{{R, 0.21f},          {R - 0.02f, 0.235f}, {R - 0.08f, 0.235f},
                                  {R - 0.16f, 0.215f}, {1.3f, 0.18f},       {1.15f, 0.14f},
                                  {1.0f, 0.105f},      {0.9f, 0.075f},      {0.82f, w + 0.004f},
                                  {0.76f, w},          {0.6f, w},           {0.45f, w},
                                  {0.32f, w},          {0.2f, w},           {0.1f, w},
                                  {0.0f, w}};
    for (auto& p : under) p.part = kUnder;
    for (auto& p : top) p.part = kTop;
    // The foot has corners a smooth curve would overshoot (and dip below the
    // table), so the underside stays as drawn.
    std::vector<ProfilePoint> all = under;
    all.pop_back();  // the lip's edge point starts the top as well
    for (auto& p : smoothProfile(top, light ? 1 : 3)) all.push_back(p);
    return all;
}

// A stable speckle per vertex, for hammer marks and glaze.
float speckle(float radius, float angle) {
    MeshRng r(static_cast<std::uint64_t>(std::lround(radius * 1000)) * 7919u +
              static_cast<std::uint64_t>(std::lround(angle * 1000)));
    return r.range(-1, 1);
}

// Angle from the middle of the nearest of n equal sectors, in radians.
float sectorOffset(float angle, int n) {
    const float w = 2 * kPi / static_cast<float>(n);
    return std::remainder(angle, w);
}

// A lens-shaped motif between radii r0 and r1, `width` radians across at its widest.
bool lens(float rr, float offset, float r0, float r1, float width) {
    if (rr <= r0 || rr >= r1) return false;
    float t = (rr - r0) / (r1 - r0);
    return std::abs(offset) < 0.5f * width * std::sin(kPi * t);
}

Color paint(PlateSkin skin, const PlatePalette& pal, const ProfilePoint& p, float angle) {
    const float rr = p.radius;
    const Color body = toColor(pal.body), rim = toColor(pal.rim);
    const Color accent = toColor(pal.accent), accent2 = toColor(pal.accent2);
    const bool top = p.part == kTop;
    switch (skin) {
        case PlateSkin::Porcelain:
            if (rr > 1.44f) return rim;
            if (top && std::abs(rr - 0.82f) < 0.03f) return rim;
            return body;
        case PlateSkin::Iznik: {
            if (rr > 1.44f) return accent;
            if (!top) return body;
            const float off = sectorOffset(angle, 12);
            if (lens(rr, off, 0.92f, 1.34f, 0.36f)) return accent2;
            if (lens(rr, off, 0.88f, 1.38f, 0.46f)) return accent;
            if (lens(rr, sectorOffset(angle + kPi / 12, 12), 1.12f, 1.26f, 0.2f)) return Color::rgb8(196, 52, 40);
            if (std::abs(rr - 0.76f) < 0.04f) return accent;
            if (rr < 0.1f) return Color::rgb8(196, 52, 40);
            if (lens(rr, sectorOffset(angle, 8), 0.08f, 0.42f, 0.7f)) return accent2;
            if (rr < 0.46f && rr > 0.4f) return accent;
            return body;
        }
        case PlateSkin::Tulip: {
            if (rr > 1.5f) return rim;
            if (!top) return body;
            const float off = sectorOffset(angle, 8);
            // Tulip heads, flat-topped cups on the slope; a pair of leaves below each.
            if (rr > 1.05f && rr < 1.36f && std::abs(off) < 0.1f + 0.1f * (rr - 1.05f) / 0.31f) return accent;
            if (lens(rr, std::abs(off) - 0.12f, 0.78f, 1.08f, 0.14f)) return accent2;
            if (std::abs(off) < 0.035f && rr > 0.8f && rr <= 1.05f) return accent2;
            if (rr < 0.1f) return accent2;
            if (lens(rr, sectorOffset(angle, 4), 0.06f, 0.42f, 0.9f)) return accent;
            return body;
        }
        case PlateSkin::Copper: {
            Color c = mixColor(accent, body, std::min(1.0f, rr / 1.2f));
            if (rr > 1.42f) c = rim;
            return scaleColor(c, 1.0f + 0.06f * speckle(rr, angle));
        }
    }
    return body;
}

}  // namespace

MeshData plate(PlateSkin skin, Detail detail) {
    const bool light = detail != Detail::Full;
    const PlatePalette pal = platePalette(skin);
    MeshData mesh;
    mesh.name = "tabak";
    mesh.closed = true;  // it stands on its foot: from above, never seen from below
    MeshBuilder b(mesh);
    const std::vector<ProfilePoint> strip = profile(light);
    // The petals and tulips keep four and six segments each even small: fewer blur them into smudges.
    const bool motifsRound = skin == PlateSkin::Iznik || skin == PlateSkin::Tulip;
    const int segments = detail == Detail::Small && !motifsRound ? kSegmentsSmall : light ? kSegmentsLight : kSegments;
    lathe(b, strip, segments, [&](const ProfilePoint& p, float angle) { return paint(skin, pal, p, angle); });
    mesh.computeBounds();
    return mesh;
}

}  // namespace simit::meshes

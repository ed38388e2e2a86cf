// Procedural meshes of the game's objects: the bagel skins, the plate skins,
// the tea glass and its tea, the fork, the table tile, the treat, the 3D play
// button and a rounded box. Each builder returns a fresh MeshData (bounds
// computed), deterministic and cheap enough to build once at start. Pure
// functions, callable from any thread; they cannot fail. The round ones
// (bagel, plate, glass, tea) come in two levels of detail: full, and light
// for a software rasteriser (fewer segments round and along, the same shape,
// colours and toppings); the plate has a third, small, for a software
// rasteriser where it is only ever seen small (under the glasses in play).
//
// Local units and placement, as the object templates expect them:
// - bagel: a ring of major radius 1.0 and minor 0.38 round the y axis,
//   centred at the origin (its trigger sphere has radius 1.25);
// - plate: radius 1.6, standing on y = 0; a glass stands on it at kPlateWellTop;
// - tea glass and tea: standing on y = 0, about 3 tall; the glass is meant to
//   be drawn translucent (its vertex alpha is below 1), the tea opaque;
// - fork: about 6 long, tines toward +z (it looks at its mark), flat in x;
// - table tile: exactly 0.02 wide, centred at the origin in the y = 0 plane,
//   facing +y, uv 0..1 across (tables are scaled by 2000);
// - treat: a sugar-dusted cube of Turkish delight about 0.8 across, centred;
// - play button: a disc about 2 across facing +z with a raised triangle
//   pointing +x, centred.
#pragma once

#include "app/meshes/skins.h"
#include "platform/mesh.h"

namespace simit::meshes {

inline constexpr float kBagelMajorRadius = 1.0f;
inline constexpr float kBagelMinorRadius = 0.38f;
inline constexpr float kPlateRadius = 1.6f;
inline constexpr float kPlateWellTop = 0.06f;  // height of the plate's floor, where a glass stands
inline constexpr float kGlassHeight = 3.0f;
inline constexpr float kTableWidth = 0.02f;

enum class Detail { Full, Light, Small };

MeshData bagel(BagelSkin skin, Detail detail = Detail::Full);
MeshData plate(PlateSkin skin, Detail detail = Detail::Full);
MeshData teaGlass(Detail detail = Detail::Full);
MeshData teaInGlass(Detail detail = Detail::Full);
MeshData tableFork();  // not fork(): that name belongs to POSIX
MeshData tableTop();
MeshData treat();
MeshData playButton();

struct RoundedBox {
    Vector3 size{1, 1, 1};     // full extents
    float radius = 0.1f;       // of the rounded edges and corners, at most half the smallest extent
    int roundSegments = 3;     // per quarter round
    int flatSegments = 1;      // across each flat face
    Color color = Color::white();
};
MeshData roundedBox(const RoundedBox& box);

}  // namespace simit::meshes

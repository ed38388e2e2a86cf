// The skins' palette (shared with the round's meshes) as the baker's colours.
#pragma once

#include "app/meshes/skins.h"
#include "canvas.h"

namespace bake {

inline vec3 toVec(simit::meshes::Rgb8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }

}  // namespace bake

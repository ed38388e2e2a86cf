// The object templates of the round: the four bagel skins ("Prefabs/simitA"
// .. "Prefabs/simitD"), the four plate skins ("Prefabs/tabak1" ..
// "Prefabs/tabak4"), the table, the treat ("Prefabs/karper") and the tea glass
// on its plate ("Prefabs/glass"). Registered once on a resource store before
// the start scene is built; each template builds a fresh object at the scene's
// root. Meshes are made once at registration and shared by every instance.
// Main thread only; registration cannot fail.
#pragma once

#include "app/meshes/meshes.h"
#include "platform/resources.h"

namespace simit::app {

void registerTemplates(Resources& resources, meshes::Detail detail = meshes::Detail::Full);

}  // namespace simit::app

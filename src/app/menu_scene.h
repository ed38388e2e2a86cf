// The menu part of the start scene: the menu panel with the score labels and
// buttons, the two shop rows, the reward button, the other-games button and
// panel, and the menu's 3D objects (play button, tea glass, spinning bagel)
// under the menu root; and the shop tile template. Call inside
// Engine::assemble after buildPlayScene.
#pragma once

#include "app/meshes/meshes.h"
#include "app/play_scene.h"
#include "platform/resources.h"
#include "platform/scene.h"

class MenuController;

namespace simit::app {

inline constexpr const char* kTemplateGameGood = "Prefabs/MenuGameGood";

void registerMenuTemplates(Resources& resources);
MenuController& buildMenuScene(Scene& scene, const PlayScene& play, meshes::Detail detail = meshes::Detail::Full);

}  // namespace simit::app

// The other-games panels as objects: the panel list built under a canvas,
// and the two templates its ShowGames makes cards and rows from. The start
// scene calls these while it is assembled (the panel list's fields are set
// before its creation hook runs; outside an assembly the builder assembles
// its own objects). Main thread only.
#pragma once

#include "catalogue/panel_pexa_game_list.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace simit::app {

inline constexpr const char* kTemplateGameDetail = "Prefabs/PexaGameDetail";
inline constexpr const char* kTemplateGameRow = "Prefabs/PexaGameRow";
// The card's width-to-height ratio.
inline constexpr float kGameCardAspect = 2.0f;

// Registers the card and row templates under the two paths above.
void registerCatalogueTemplates(Resources& resources);

// Builds the panel list (its sliding base panel with background, title,
// rating text, rate and back buttons and the scroll area with its content
// rectangle) under `canvas`, and takes the two templates from `resources`.
Pexa::GameList::PanelPexaGameList& buildCatalogueListPanel(Scene& scene, Transform& canvas, Resources& resources);

}  // namespace simit::app

// The baker's groups of assets; each writes its files into the output and
// reports nothing itself (the output counts files and errors).
#pragma once

#include <filesystem>

#include "output.h"

namespace bake {

void bakeTables(Output& out);       // Textures/TableA .. TableE
void bakeGameSprites(Output& out);  // shadow, sesame crumb, the two tutorial frames
void bakeUiSprites(Output& out);    // sound buttons and Sprites/ui/*
void bakeSimitGoods(Output& out);   // Sprites/gamegoods/item_simitA .. D
void bakeTabakGoods(Output& out);   // Sprites/gamegoods/item_tabak1 .. 4
void bakeEffects(Output& out);      // the six sound effects
void bakeMusic(Output& out);        // Sounds/Incidental-music, a seamless loop

}  // namespace bake

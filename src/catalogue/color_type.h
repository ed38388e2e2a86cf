// The six colours the host game gives the catalogue panels.
#pragma once

namespace Pexa::GameList {

enum class ColorType {
    BackgroundDark = 0,   // the panel list's background
    BackgroundLight = 1,  // each card's background
    TextDefault = 2,      // titles, rating text, names and details
    TextButton = 3,       // the labels of the cards' buttons
    ButtonDownload = 4,   // download, back and rate buttons
    ButtonShare = 5,      // the cards' share buttons
};

}  // namespace Pexa::GameList

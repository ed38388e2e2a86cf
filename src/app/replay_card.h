// The card the menu's day's table and replays show (front/menu_replays.h):
// over a dimmed backdrop, a plate with a title, two lines and up to three
// buttons along its foot, and a close control. A tap on the backdrop, the
// close control, Escape or a pad's B closes it. Built under the menu panel
// after the other-games panel, so it stands above the banner and over every
// menu control. Main thread only.
#pragma once

#include "platform/scene.h"

class MenuReplays;

namespace simit::app {

// Builds the card under `menuPanel` and hands `replays` its parts.
void buildReplayCard(Scene& scene, Transform& menuPanel, MenuReplays& replays);

}  // namespace simit::app

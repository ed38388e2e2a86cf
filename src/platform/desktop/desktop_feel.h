// The desktop's paste board and haptics. A paste reads the clipboard's text
// (SDL's clipboard; none when it is empty or holds no text). A pulse rumbles
// every game controller that is open and has rumble motors (SDL's
// game-controller rumble); with none, nothing happens: a desktop has no
// vibrator of its own. Need SDL's video and game-controller subsystems (a
// paste without video, a pulse without controllers, does nothing). Main
// thread only.
#pragma once

#include <memory>

#include "platform/haptics.h"
#include "platform/paste_board.h"

namespace simit {

std::unique_ptr<PasteBoard> makeDesktopPasteBoard();
std::unique_ptr<Haptics> makeDesktopHaptics();

}  // namespace simit

// The web's paste board and haptics. A paste asks the page's question
// (window.prompt: the player pastes or types the text and confirms; none when
// the question is turned down): reading the clipboard itself would need a
// permission most browsers ask for each time. A pulse calls
// navigator.vibrate where the browser has it (Android's browsers) and plays a
// rumble on every game pad that has a vibration actuator; elsewhere nothing
// happens. Main thread only.
#pragma once

#include <memory>

#include "platform/haptics.h"
#include "platform/paste_board.h"

namespace simit {

std::unique_ptr<PasteBoard> makeWebPasteBoard();
std::unique_ptr<Haptics> makeWebHaptics();

}  // namespace simit

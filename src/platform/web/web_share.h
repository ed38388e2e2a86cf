// The web share sheet: the browser's own share sheet (Web Share API) where
// it has one, else the clipboard with a short note on the page ("copied").
// The shared text is the subject and the text, one per line; a file is not
// handed to the browser (logged), as on the desktop when it is missing. The
// listener hears Shared (target "share sheet" or "clipboard"), or NotShared
// when the player closed the sheet or the browser refused; it runs later,
// once the browser has answered, on the main thread. Main thread only.
#pragma once

#include <memory>

#include "platform/share.h"

namespace simit {

std::unique_ptr<ShareSheet> makeWebShareSheet();

}  // namespace simit

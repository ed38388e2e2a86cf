// The desktop share sheet: a desktop has no share sheet, so the share goes
// to the clipboard as text: the subject, the text and, when the file exists,
// its path, one per line. The listener hears Shared with the target
// "clipboard", or NotShared when the clipboard refused (the reason is
// logged). Needs SDL's video subsystem to be up. Main thread only; the
// listener runs inside share().
#pragma once

#include <memory>

#include "platform/share.h"

namespace simit {

std::unique_ptr<ShareSheet> makeDesktopShareSheet();

}  // namespace simit

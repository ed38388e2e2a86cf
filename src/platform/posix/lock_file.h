// The data folder lock of the desktop and headless runs: an exclusive,
// non-blocking flock on "<folder>/.simit.lock", which also holds the process
// id of the launch that has it (for a person looking). The system drops the
// lock when the process ends, however it ends, so a crash never leaves the
// folder locked; the file itself stays and is reused. Main thread.
#pragma once

#include <memory>

#include "platform/folder_lock.h"

namespace simit {

inline constexpr const char* kLockFileName = ".simit.lock";

std::unique_ptr<FolderLocker> makeLockFileLocker();

}  // namespace simit

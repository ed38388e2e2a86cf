// The launch's hold on its data folder (see platform/folder_lock.h): taken in
// main before anything reads or writes the folder, kept until the program
// ends. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/folder_lock.h"

namespace simit::app {

// Makes the folder when it is missing and takes it for this launch. False
// when another launch holds it: that is logged as an error and told on
// stderr, and the caller must end without writing anything. A lock that
// cannot be taken for another reason is a warning, and the launch goes on
// without it (a game that cannot lock its folder still plays).
bool holdDataFolder(FolderLocker& locker, const std::string& folder, std::unique_ptr<FolderLock>& held);

}  // namespace simit::app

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
// cannot be taken for another reason (the folder cannot be made, the lock
// file cannot be opened or locked) is no silent pass either: the launch
// plays, but `held` then refuses every write under the folder for as long as
// it lives (files::WriteRefusal), so the menu says progress will not be
// kept, and it is logged as an error.
bool holdDataFolder(FolderLocker& locker, const std::string& folder, std::unique_ptr<FolderLock>& held);

}  // namespace simit::app

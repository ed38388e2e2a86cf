// The data folder lock: a data folder belongs to one launch of the game at a
// time, so that two launches cannot write over each other's saves (the last
// writer would win and the other's points would be lost). The program takes
// the lock before anything reads or writes the folder and holds it until it
// ends; a second launch on the same folder is told so and writes nothing.
//
// A backend provides the locker: the desktop and headless runs hold an
// advisory lock on a lock file inside the folder (released by the system when
// the process ends, however it ends); the web build holds its own kind. Called
// once, on the main thread, before the scene is built. Nothing throws: a
// folder another launch holds comes back as HeldByAnother, a lock that cannot
// be taken for another reason (a read-only folder, say) as CannotWrite, each
// with a message naming the folder, and the caller decides.
#pragma once

#include <memory>
#include <string>

#include "platform/result.h"

namespace simit {

// Held while it lives.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

class FolderLocker {
public:
    virtual ~FolderLocker() = default;
    // Takes the folder (which exists) for this launch, without waiting.
    virtual Result<std::unique_ptr<FolderLock>> lock(const std::string& folder) = 0;
};

}  // namespace simit

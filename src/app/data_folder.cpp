#include "app/data_folder.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/log.h"

namespace simit::app {

namespace {

// Held in place of a lock that could not be taken: nothing under the folder is written.
class WritesRefused : public FolderLock {
public:
    WritesRefused(const std::string& folder, const std::string& why)
        : refusal_(folder, "its lock could not be taken (" + why + ")") {}

private:
    files::WriteRefusal refusal_;
};

// Returns true so that both failure paths can return its result directly: the launch goes on, with
// `held` now keeping the refusal alive.
bool refuseWrites(const std::string& folder, const std::string& why, std::unique_ptr<FolderLock>& held) {
    log::error("The data folder {} cannot be locked for this launch ({}); the game plays but writes nothing there",
               folder, why);
    held = std::make_unique<WritesRefused>(folder, why);
    return true;
}

}  // namespace

bool holdDataFolder(FolderLocker& locker, const std::string& folder, std::unique_ptr<FolderLock>& held) {
    if (!files::isDirectory(folder)) {
        if (const auto made = files::createDirectories(folder); !made)
            return refuseWrites(folder, "it cannot be made: " + made.message(), held);
    }
    Result<std::unique_ptr<FolderLock>> lock = locker.lock(folder);
    if (lock) {
        held = *std::move(lock);
        return true;
    }
    // Only this code stops the launch. `held` is left as it was, so the caller must look at the
    // result before relying on it.
    if (lock.code() == ErrorCode::HeldByAnother) {
        log::error("{}; this launch ends without writing anything", lock.message());
        std::fprintf(stderr, "simit: %s. Close the other one first (this launch wrote nothing).\n",
                     lock.message().c_str());
        return false;
    }
    return refuseWrites(folder, lock.message(), held);
}

}  // namespace simit::app

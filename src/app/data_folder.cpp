/*
 * Creates the folder if need be, tries to lock it, and boils the outcome down to whether the
 * launch may go on. The lock itself passes to the caller through `held`, which then decides how
 * long it lasts.
 */
#include "app/data_folder.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/log.h"

namespace simit::app {

bool holdDataFolder(FolderLocker& locker, const std::string& folder, std::unique_ptr<FolderLock>& held) {
    if (!files::isDirectory(folder)) {
        if (const auto made = files::createDirectories(folder); !made) {
            log::warning("The data folder {} cannot be made ({}); this launch runs without its lock", folder,
                         made.message());
            // `held` is left as it came, so true alone does not mean a lock was taken.
            return true;
        }
    }
    Result<std::unique_ptr<FolderLock>> lock = locker.lock(folder);
    if (lock) {
        held = *std::move(lock);
        return true;
    }
    // The one outcome that returns false.
    if (lock.code() == ErrorCode::HeldByAnother) {
        log::error("{}; this launch ends without writing anything", lock.message());
        std::fprintf(stderr, "simit: %s. Close the other one first (this launch wrote nothing).\n",
                     lock.message().c_str());
        return false;
    }
    log::warning("The data folder cannot be locked ({}); this launch runs without its lock", lock.message());
    return true;
}

}  // namespace simit::app

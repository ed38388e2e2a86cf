#include "app/data_folder.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/log.h"

namespace simit::app {

bool holdDataFolder(FolderLocker& locker, const std::string& folder, std::unique_ptr<FolderLock>& held) {
    std::string why;
    if (!files::isDirectory(folder) && !files::createDirectories(folder, &why)) {
        log::warning("The data folder {} cannot be made ({}); this launch runs without its lock", folder, why);
        return true;
    }
    FolderLockResult result = locker.lock(folder);
    switch (result.status) {
        case FolderLockResult::Status::Held: held = std::move(result.lock); return true;
        case FolderLockResult::Status::HeldByAnother:
            log::error("{}; this launch ends without writing anything", result.error);
            std::fprintf(stderr, "simit: %s. Close the other one first (this launch wrote nothing).\n",
                         result.error.c_str());
            return false;
        case FolderLockResult::Status::Failed:
            log::warning("The data folder cannot be locked ({}); this launch runs without its lock", result.error);
            return true;
    }
    return true;
}

}  // namespace simit::app

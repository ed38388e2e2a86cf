/*
 * Takes the data folder for one launch by opening a lock file in it and holding an flock on the
 * descriptor. The locker closes the descriptor itself when locking fails; on success the returned
 * object owns it, and destroying that object frees the folder.
 */
#include "platform/posix/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace simit {

namespace {

class LockFile : public FolderLock {
public:
    explicit LockFile(int fd) : fd_(fd) {}
    ~LockFile() override { ::close(fd_); }  // closing the descriptor drops the lock
    // A copy would close the same descriptor twice.
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    int fd_;
};

class LockFileLocker : public FolderLocker {
public:
    Result<std::unique_ptr<FolderLock>> lock(const std::string& folder) override {
        const std::string path = files::join(folder, kLockFileName);
        // O_NOFOLLOW: a link planted at the lock file's name is not followed.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) return Error{ErrorCode::CannotWrite, "cannot open the lock file " + path + ": " + std::strerror(errno)};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, since close() may change errno.
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK)
                return Error{ErrorCode::HeldByAnother, "another launch of the game is using the data folder " + folder};
            return Error{ErrorCode::CannotWrite, "cannot lock " + path + ": " + std::strerror(e)};
        }
        // Written only once the lock is held, so a refused launch leaves the holder's id alone.
        // Truncating comes first because "678" written over "12345" would leave a stray "5" line.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);  // only informative
        }
        return std::unique_ptr<FolderLock>(std::make_unique<LockFile>(fd));
    }
};

}  // namespace

std::unique_ptr<FolderLocker> makeLockFileLocker() { return std::make_unique<LockFileLocker>(); }

}  // namespace simit

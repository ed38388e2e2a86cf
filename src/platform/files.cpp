/*
 * Reads files whole under a size cap and changes them on POSIX calls, turning errno and filesystem
 * error codes into Results. Reads share one routine that opens the path, judges the open
 * descriptor and then reads from it. Changes first ask the list of live refusals, which is guarded
 * by a mutex. A write then settles where a symbolic link leads, fills a temporary file beside that
 * target and renames it into place. The clean-up of leftovers follows links the same way and
 * recognises the names such writes make. Successful writes, removals and moves end by telling the
 * change listener a path.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace simit::files {

namespace fs = std::filesystem;

namespace {
std::string errnoText() { return std::strerror(errno); }
Error cannotWrite(std::string why) { return Error{ErrorCode::CannotWrite, std::move(why)}; }

// A function-local static is built on first use, so code that runs during static initialisation
// elsewhere can reach it too.
std::function<void(const std::string&)>& changeListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}
void changed(const std::string& path) {
    // Calling an empty std::function throws, so with no listener set this does nothing.
    if (changeListener()) changeListener()(path);
}

struct Refusal {
    std::uint64_t id;
    fs::path folder;
    std::string why;
};
std::mutex g_refusalsMutex;
std::vector<Refusal> g_refusals;
std::uint64_t g_nextRefusal = 1;

// The refusal that covers `path`, if one does.
std::optional<Error> refused(const std::string& path) {
    const std::lock_guard hold(g_refusalsMutex);
    // The usual case has no refusals and skips the path work.
    if (g_refusals.empty()) return std::nullopt;
    // Normalising is purely textual: "." and ".." are folded without looking at the disk, and
    // links are not resolved. A relative path therefore never matches an absolute folder.
    const fs::path p = fs::path(path).lexically_normal();
    for (const Refusal& r : g_refusals) {
        // Compares whole path components, not characters: the folder "/a/b" covers "/a/b" and
        // "/a/b/c" but not "/a/bc". A folder written "/a/b/" ends in an empty component, which the
        // second half of the test below lets go unmatched.
        const auto [end, rest] = std::mismatch(r.folder.begin(), r.folder.end(), p.begin(), p.end());
        if (end == r.folder.end() || (std::next(end) == r.folder.end() && end->empty()))
            return cannotWrite(path + " is not written during this launch: " + r.why);
    }
    return std::nullopt;
}
}  // namespace

WriteRefusal::WriteRefusal(std::string folder, std::string why) {
    const std::lock_guard hold(g_refusalsMutex);
    id_ = g_nextRefusal++;
    g_refusals.push_back({id_, fs::path(folder).lexically_normal(), std::move(why)});
}

WriteRefusal::~WriteRefusal() {
    const std::lock_guard hold(g_refusalsMutex);
    // Matching by id rather than by folder lets two refusals of the same folder end independently.
    std::erase_if(g_refusals, [this](const Refusal& r) { return r.id == id_; });
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Result<void> createDirectories(const std::string& path) {
    // A folder that already exists is a success even under a refusal, since nothing would change.
    if (isDirectory(path)) return {};
    if (auto refusal = refused(path)) return *std::move(refusal);
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code statError;
    // The outcome is judged by what is there now, not by ec, so a folder that someone else made in
    // the meantime counts as success.
    if (fs::is_directory(path, statError)) return {};
    if (!ec) ec = statError;
    return cannotWrite(ec ? ec.message() : "not a folder");
}

namespace {
// Reads a regular file of at most `maxBytes`; one over the cap is TooLarge,
// or, with `keepHead`, its first `maxBytes` bytes with `more` set.
Result<FileHead> readRegular(const std::string& path, std::size_t maxBytes, bool keepHead) {
    auto failWith = [](ErrorCode code, std::string why) { return Error{code, std::move(why)}; };
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Copied at once, because later library calls may overwrite errno.
        const int e = errno;
        if (e == ENOENT) return failWith(ErrorCode::Missing, "no such file");
        if (e == ENXIO) return failWith(ErrorCode::NotARegularFile, "not a regular file (a socket or device)");
        return failWith(ErrorCode::CannotRead, std::strerror(e));
    }
    // Closes the descriptor on every return below, the error paths included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so type and size belong to the very
    // file being read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return failWith(ErrorCode::CannotRead, errnoText());
    if (!S_ISREG(st.st_mode)) {
        const char* what = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a FIFO"
                           : S_ISSOCK(st.st_mode) ? "a socket"
                                                  : "a device";
        return failWith(ErrorCode::NotARegularFile, std::string("not a regular file but ") + what);
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    auto tooLarge = [&](std::uintmax_t bytes) {
        return failWith(ErrorCode::TooLarge,
                        "it holds " + std::to_string(bytes) + " bytes, over the cap of " + std::to_string(maxBytes));
    };
    if (size > maxBytes && !keepHead) return tooLarge(size);
    FileHead head;
    std::vector<std::uint8_t>& bytes = head.bytes;
    // One byte of room beyond the cap is what reveals an oversized file. With a cap of 4096, a
    // file of 10000 bytes read for its head gets a buffer of 4097.
    bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes + 1)));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat: read on, within the cap.
            if (bytes.size() >= maxBytes + 1) break;
            // A full buffer does not prove the end of the file; only a read of 0 does. With a size
            // of 100 and a cap of 1000 the buffer grows from 100 to 1001 bytes, and the next read
            // returns 0 if nothing was added. A file whose reported size is 0 starts here with up
            // to 4096.
            bytes.resize(std::min<std::size_t>(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWith(ErrorCode::CannotRead, errnoText());
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) {
        // Reading stops one byte past the cap, so the size from fstat is reported when it is the
        // larger.
        if (!keepHead) return tooLarge(std::max<std::uintmax_t>(done, size));
        head.more = true;
        done = maxBytes;
    }
    // Cuts off unused room, also when the file turned out shorter than fstat said.
    bytes.resize(done);
    return head;
}
}  // namespace

Result<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes) {
    auto read = readRegular(path, maxBytes, false);
    if (!read) return read.error();
    return std::move(read->bytes);
}

Result<FileHead> readFileHead(const std::string& path, std::size_t maxBytes) {
    return readRegular(path, maxBytes, true);
}

Result<std::string> readText(const std::string& path, std::size_t maxBytes) {
    auto bytes = readFile(path, maxBytes);
    if (!bytes) return bytes.error();
    return std::string(bytes->begin(), bytes->end());
}

bool isTemporaryOf(std::string_view entry, std::string_view name) {
    constexpr std::string_view kTail = ".tmp-";
    // The shortest frame is 12 characters: the dot, the five of ".tmp-" and six more. Checking
    // this first keeps the unsigned subtraction below from wrapping.
    if (entry.size() < 1 + kTail.size() + 6 || entry.front() != '.') return false;
    // For ".save.json.tmp-a1B2c3", 21 characters long, the base is 21 - 1 - 5 - 6 = 9 characters:
    // "save.json".
    const std::string_view base = entry.substr(1, entry.size() - 1 - kTail.size() - 6);
    if (entry.substr(1 + base.size(), kTail.size()) != kTail) return false;
    if (!name.empty() && name.front() == '*') {
        const std::string_view suffix = name.substr(1);
        // The star must stand for at least one character, so "*.png" does not match a base of just
        // ".png".
        if (base.size() <= suffix.size() || base.substr(base.size() - suffix.size()) != suffix) return false;
    } else if (base != name) {
        return false;
    }
    for (const char c : entry.substr(entry.size() - 6)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

Result<std::size_t> removeStaleTemporaries(const std::string& folder, std::string_view name) {
    if (auto refusal = refused(folder)) return *std::move(refusal);
    std::size_t removed = 0;
    std::optional<Error> failure;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return removed;
        return Error{ErrorCode::CannotRead, folder + ": " + ec.message()};
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            failure = Error{ErrorCode::CannotRead, folder + ": " + ec.message()};
            break;
        }
        const std::string entry = it->path().filename().string();
        if (!isTemporaryOf(entry, name)) continue;
        std::error_code typeError;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), typeError))) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            failure = cannotWrite(it->path().string() + ": " + errnoText());
        }
    }
    if (failure) return *std::move(failure);
    return removed;
}

Result<std::size_t> removeStaleTemporariesOf(const std::string& path) {
    const fs::path requested(path);
    const auto folderOf = [](const fs::path& p) {
        return p.has_parent_path() ? p.parent_path().string() : std::string(".");
    };
    Result<std::size_t> beside = removeStaleTemporaries(folderOf(requested), requested.filename().string());
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(requested, ec))) return beside;
    // Resolves the link just as writeTarget() does, so both arrive at the same folder and file
    // name.
    const fs::path target = fs::canonical(requested, ec);
    if (ec) return beside;  // a link to nothing usable: nothing is ever written through it
    Result<std::size_t> there = removeStaleTemporaries(folderOf(target), target.filename().string());
    if (!beside) return beside;
    if (!there) return there;
    return *beside + *there;
}

std::string join(std::string_view a, std::string_view b) {
    // With nothing to join to, b comes back unchanged and keeps any leading '/'. Otherwise "data/"
    // and "/x" give "data/x".
    if (a.empty()) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    out += b;
    return out;
}

namespace {
// Where a write of `path` lands: the path itself, or the file a link at it points at.
Result<fs::path> writeTarget(const std::string& path) {
    std::error_code ec;
    // A path that does not exist yet is no link and passes through as it is, which lets a write
    // create new files.
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return fs::path(path);
    // Renaming onto the link would replace the link itself, so the write needs the real file's
    // path. canonical() fails unless the whole chain exists.
    const fs::path resolved = fs::canonical(path, ec);
    if (ec) return cannotWrite(path + " is a symbolic link that points at nothing usable (" + ec.message() + ")");
    return resolved;
}
}  // namespace

Result<void> writeAtomic(const std::string& requested, std::span<const std::uint8_t> bytes) {
    if (auto refusal = refused(requested)) return *std::move(refusal);
    const auto resolved = writeTarget(requested);
    if (!resolved) return resolved.error();
    const std::string path = resolved->string();
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp replaces the six X's in this string, and isTemporaryOf() must keep recognising the
    // resulting name.
    std::string tmpl = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return cannotWrite("cannot create a temporary file beside " + path + ": " + errnoText());
    auto fail = [&](const std::string& what) {
        // The message is built before the clean-up, since close and unlink may change errno.
        Error failure = cannotWrite(what + ": " + errnoText());
        ::close(fd);
        ::unlink(tmpl.c_str());
        return failure;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write to " + tmpl);
        }
        // write may take fewer bytes than asked; the loop continues from where it stopped.
        done += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents. The fchmod above is there because mkstemp creates files readable by the
    // owner alone.
    if (::fsync(fd) != 0) return fail("fsync of " + tmpl);
    // close can still report a failed write. The descriptor must not be closed a second time, so
    // this path does not use fail().
    if (::close(fd) != 0) {
        Error failure = cannotWrite("close of " + tmpl + ": " + errnoText());
        ::unlink(tmpl.c_str());
        return failure;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        Error failure = cannotWrite("rename to " + path + ": " + errnoText());
        ::unlink(tmpl.c_str());
        return failure;
    }
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);  // the rename is durable once the folder is
        ::close(dfd);
    }
    // The listener gets the resolved path, which differs from the requested one when that is a
    // link.
    changed(path);
    return {};
}

void setChangeListener(std::function<void(const std::string& path)> listener) {
    changeListener() = std::move(listener);
}

Result<void> writeAtomic(const std::string& path, std::string_view text) {
    // The span of bytes selects the other overload, so this does not call itself.
    return writeAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<void> removeFile(const std::string& path) {
    if (auto refusal = refused(path)) return *std::move(refusal);
    struct stat st {};
    // lstat looks at the link itself, so the test for a regular file below turns links away.
    if (::lstat(path.c_str(), &st) != 0) {
        const int e = errno;
        return Error{e == ENOENT ? ErrorCode::Missing : ErrorCode::CannotRead, std::strerror(e)};
    }
    if (!S_ISREG(st.st_mode)) return Error{ErrorCode::NotARegularFile, "not a regular file"};
    if (::unlink(path.c_str()) != 0) return cannotWrite(std::strerror(errno));
    changed(path);
    return {};
}

Result<std::string> moveAside(const std::string& path, std::string_view why) {
    if (auto refusal = refused(path)) return *std::move(refusal);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = path + "." + std::string(why) + "-" + stamp;
    std::string candidate = base;
    // rename would silently replace an existing file, so a taken name gets "-1", then "-2" and so
    // on. This matters when two files are moved aside within one second.
    for (int n = 1; exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
        const int e = errno;
        return Error{e == ENOENT ? ErrorCode::Missing : ErrorCode::CannotWrite, std::strerror(e)};
    }
    // The listener hears the new name, not the one that has gone.
    changed(candidate);
    return candidate;
}

}  // namespace simit::files

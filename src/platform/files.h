// Files and folders: whole-file reads, atomic replacement, folders, moving a
// damaged file aside, clearing our own leftover temporary files. Main thread
// or any thread (the write refusals below are the one shared state, and are
// locked; the change listener is set once before any write). Failures come
// back as a Result whose Error names no path (the caller does); nothing throws.
//
// Every whole-file read goes through readFile(), which looks at what it
// opened before reading a byte: only a regular file is read (a folder, a FIFO,
// a device or a socket is refused without blocking), and only when its size
// is within the cap the caller gives for that kind of file. A refusal says
// whether the file itself is unusable (not a regular file, over the cap: the
// damaged-file rule applies) or merely could not be read this time (no
// permission, an I/O error: the file must be left alone).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace simit::files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// Creates the folder and its parents; ok when it exists afterwards.
Result<void> createDirectories(const std::string& path);

// Caps on the size of each kind of file, in bytes. A save is a few KB; a
// preferences or window file a few hundred bytes; the catalogue cache holds at
// most what one catalogue reply (itself capped) held; a stored picture is a
// PNG of at most the catalogue's largest picture side.
namespace caps {
inline constexpr std::size_t kSave = 1u << 20;
inline constexpr std::size_t kPrefs = 1u << 20;
inline constexpr std::size_t kSettings = 1u << 20;
inline constexpr std::size_t kWindowPlacement = 4096;
inline constexpr std::size_t kCatalogueCache = 32u << 20;
inline constexpr std::size_t kPicture = 8u << 20;
// Readers that name no kind of their own (tools, tests).
inline constexpr std::size_t kAnyFile = 64u << 20;
}  // namespace caps

// The whole file, when it is a regular file of at most `maxBytes`.
Result<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes = caps::kAnyFile);
// The first `maxBytes` bytes of a regular file, and whether it holds more:
// a file far over its cap read within it (the rest is never read).
struct FileHead {
    std::vector<std::uint8_t> bytes;
    bool more = false;
};
Result<FileHead> readFileHead(const std::string& path, std::size_t maxBytes);
// readFile() as text.
Result<std::string> readText(const std::string& path, std::size_t maxBytes = caps::kAnyFile);
// A read refused for what the file is: move it aside as damaged.
inline bool unusable(const Error& error) {
    return error.code == ErrorCode::NotARegularFile || error.code == ErrorCode::TooLarge;
}

// Replaces `path` with `bytes` so that a crash, a kill or a full disk at any
// moment leaves either the old file or the new one, never a mix: writes a
// temporary file in the same folder, flushes and fsyncs it, renames it over
// `path`, then fsyncs the folder. When `path` is a symbolic link the write
// goes through to the file it points at (atomically, in that file's folder),
// so the link stays a link; a link that points at nothing is refused.
Result<void> writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
// The longest file name (in bytes) writeAtomic() can write: a name takes at
// most 255 bytes (NAME_MAX), and its temporary file's name 12 more.
inline constexpr std::size_t kLongestAtomicName = 255 - 12;
Result<void> writeAtomic(const std::string& path, std::string_view text);

// Removes the regular file at `path` (never a folder, nor what a link points
// at: a link is refused, as anything that is not a regular file is).
Result<void> removeFile(const std::string& path);

// Moves a file that cannot be used out of the way under a name that says so
// ("<path>.damaged-<UTC time>[-n]"); returns the new path.
Result<std::string> moveAside(const std::string& path, std::string_view why = "damaged");

// While it lives, every change under `folder` (writeAtomic, moveAside,
// createDirectories, removing stale temporaries) is refused with CannotWrite
// and `why`: a launch that could not take its data folder's lock keeps its
// hands off the files another launch may be writing. Paths are compared as
// written (the game builds them all from the folder it was given). Made and
// dropped on the main thread; the writes it refuses may come from any thread.
class WriteRefusal {
public:
    WriteRefusal(std::string folder, std::string why);
    ~WriteRefusal();
    WriteRefusal(const WriteRefusal&) = delete;
    WriteRefusal& operator=(const WriteRefusal&) = delete;

private:
    std::uint64_t id_;
};

// Told the path after every successful writeAtomic, moveAside and
// removeFile: the web backend copies its data folder to the browser's
// storage then. Set once at start-up, before any write, and called on the
// writing thread.
void setChangeListener(std::function<void(const std::string& path)> listener);

// The temporary file name writeAtomic() uses beside `name`, and whether a
// folder entry is one of those: "." + name + ".tmp-" + six letters or digits.
// A name "*.png" stands for every name that ends in ".png".
bool isTemporaryOf(std::string_view entry, std::string_view name);
// Removes the temporary files that writes of `name` in `folder` left behind
// when they were interrupted (a kill, a crash); only regular files of that
// exact pattern. Returns how many went; when one cannot be removed (or the
// folder cannot be listed) the others are still tried and the last failure
// comes back instead of the count. A folder that is not there holds none.
Result<std::size_t> removeStaleTemporaries(const std::string& folder, std::string_view name);
// removeStaleTemporaries() for the one file `path`, wherever its writes land:
// beside it and, when it is a symbolic link, beside the file it points at
// (where writeAtomic() makes its temporary files then).
Result<std::size_t> removeStaleTemporariesOf(const std::string& path);

// Joins two path pieces with exactly one '/'.
std::string join(std::string_view a, std::string_view b);

}  // namespace simit::files

// Files and folders: whole-file reads, atomic replacement, folders, moving a
// damaged file aside, clearing our own leftover temporary files. Main thread
// or any thread (no shared state). Failures are returned as false / nullopt
// with a reason in `error` when asked; nothing throws.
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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simit::files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool createDirectories(const std::string& path, std::string* error = nullptr);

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

enum class ReadFailure {
    None,
    Missing,          // nothing at that path
    NotARegularFile,  // a folder, FIFO, device or socket: unusable
    TooLarge,         // over the cap: unusable
    CannotRead,       // no permission, an I/O error: the file may be fine, leave it
};

struct FileRead {
    std::vector<std::uint8_t> bytes;
    ReadFailure failure = ReadFailure::None;
    std::string error;  // why, when not ok; names no path (the caller does)
    bool ok() const { return failure == ReadFailure::None; }
    // The file is what is wrong with it: move it aside as damaged.
    bool unusable() const { return failure == ReadFailure::NotARegularFile || failure == ReadFailure::TooLarge; }
};

FileRead readFile(const std::string& path, std::size_t maxBytes);

// readFile() with the general cap, for callers that only need bytes or a reason.
std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path, std::string* error = nullptr);
std::optional<std::string> readText(const std::string& path, std::string* error = nullptr);

// Replaces `path` with `bytes` so that a crash, a kill or a full disk at any
// moment leaves either the old file or the new one, never a mix: writes a
// temporary file in the same folder, flushes and fsyncs it, renames it over
// `path`, then fsyncs the folder. When `path` is a symbolic link the write
// goes through to the file it points at (atomically, in that file's folder),
// so the link stays a link; a link that points at nothing is refused.
bool writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The longest file name (in bytes) writeAtomic() can write: a name takes at
// most 255 bytes (NAME_MAX), and its temporary file's name 12 more.
inline constexpr std::size_t kLongestAtomicName = 255 - 12;
bool writeAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

// Moves a file that cannot be used out of the way under a name that says so
// ("<path>.damaged-<UTC time>[-n]"); returns the new path, or nullopt.
std::optional<std::string> moveAside(const std::string& path, std::string_view why = "damaged",
                                     std::string* error = nullptr);

// Told the path after every successful writeAtomic and moveAside: the web
// backend copies its data folder to the browser's storage then. Set once at
// start-up, before any write, and called on the writing thread.
void setChangeListener(std::function<void(const std::string& path)> listener);

// The temporary file name writeAtomic() uses beside `name`, and whether a
// folder entry is one of those: "." + name + ".tmp-" + six letters or digits.
// A name "*.png" stands for every name that ends in ".png".
bool isTemporaryOf(std::string_view entry, std::string_view name);
// Removes the temporary files that writes of `name` in `folder` left behind
// when they were interrupted (a kill, a crash); only regular files of that
// exact pattern. Returns how many went; failures are put in `error`.
std::size_t removeStaleTemporaries(const std::string& folder, std::string_view name, std::string* error = nullptr);

// Joins two path pieces with exactly one '/'.
std::string join(std::string_view a, std::string_view b);

}  // namespace simit::files

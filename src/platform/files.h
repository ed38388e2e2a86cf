// Files and folders: whole-file reads, atomic replacement, folders, moving a
// damaged file aside. Main thread or any thread (no shared state). Failures are
// returned as false / nullopt with a reason in `error` when asked; nothing throws.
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

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path, std::string* error = nullptr);
std::optional<std::string> readText(const std::string& path, std::string* error = nullptr);

// Replaces `path` with `bytes` so that a crash, a kill or a full disk at any
// moment leaves either the old file or the new one, never a mix: writes a
// temporary file in the same folder, flushes and fsyncs it, renames it over
// `path`, then fsyncs the folder.
bool writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
bool writeAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

// Moves a file that cannot be used out of the way under a name that says so
// ("<path>.damaged-<UTC time>[-n]"); returns the new path, or nullopt.
std::optional<std::string> moveAside(const std::string& path, std::string_view why = "damaged",
                                     std::string* error = nullptr);

// Told the path after every successful writeAtomic and moveAside: the web
// backend copies its data folder to the browser's storage then. Set once at
// start-up, before any write, and called on the writing thread.
void setChangeListener(std::function<void(const std::string& path)> listener);

// Joins two path pieces with exactly one '/'.
std::string join(std::string_view a, std::string_view b);

}  // namespace simit::files

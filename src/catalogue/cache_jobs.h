// The heavy halves of the catalogue's cache, run on the engine's workers so
// that no frame waits for them: reading and parsing the cache file, and,
// after a download, writing it, pruning the pictures of games it no longer
// lists and reading it back. A cache small enough to be read inside a frame
// may be read at once instead, so that the start-up step lists its games
// itself. These functions touch nothing but their arguments and the files
// they are given (no scene, no log). Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/catalogue_format.h"

namespace Pexa::GameList {

// The largest cache read and parsed inside a frame (a catalogue of a hundred
// games with a few languages is a small part of it; parsing it takes well
// under a millisecond).
inline constexpr std::size_t kCacheReadInFrame = 256u << 10;

// The cache file, read within its cap and parsed.
simit::Result<CacheFile> readCache(const std::string& path);
// readCache() when the file holds at most kCacheReadInFrame bytes (or is no
// file to read at all); nullopt, having read nothing, when it is larger.
std::optional<simit::Result<CacheFile>> readSmallCache(const std::string& path);

struct CacheFolders {
    std::string data;    // <data>/pexagames
    std::string json;    // its games.json
    std::string images;  // its images folder
};

struct SavedCatalogue {
    simit::Result<void> written;        // ok when the cache was written, or was not to be
    simit::Result<std::size_t> pruned;  // the pictures removed (0 when the cache was not written)
    simit::Result<CacheFile> reread;    // the cache as read back
};
// Writes `games` as the cache of `weekId` (when `write`) and, once it is
// written, prunes the pictures of every game it does not list (and the
// week's refusal notes); then reads the cache back.
SavedCatalogue saveAndReread(const CacheFolders& folders, std::int32_t weekId, const GameMap& games, bool write);

}  // namespace Pexa::GameList

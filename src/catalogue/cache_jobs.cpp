/*
 * Reads and rewrites the catalogue's cache file, with both readers sharing one parser and the save
 * ending in a full read, so its caller sees what the disk holds.
 */
#include "catalogue/cache_jobs.h"

#include <set>

#include "catalogue/picture_files.h"
#include "platform/files.h"

namespace Pexa::GameList {

namespace sf = simit::files;

simit::Result<CacheFile> readCache(const std::string& path) {
    const auto text = sf::readText(path, sf::caps::kCatalogueCache);
    if (!text) return text.error();
    return readCacheFile(*text);
}

std::optional<simit::Result<CacheFile>> readSmallCache(const std::string& path) {
    const auto text = sf::readText(path, kCacheReadInFrame);
    // Only the size limit yields nullopt; other read failures come back as an error result.
    if (!text && text.code() == simit::ErrorCode::TooLarge) return std::nullopt;
    if (!text) return simit::Result<CacheFile>(text.error());
    return readCacheFile(*text);
}

SavedCatalogue saveAndReread(const CacheFolders& folders, std::int32_t weekId, const GameMap& games, bool write) {
    SavedCatalogue out{{}, std::size_t{0}, simit::Error{}};
    if (write) {
        out.written = sf::writeAtomic(folders.json, writeCacheFile(weekId, games));
        // Pruning waits for a successful write: after a failed one, the games to keep would not
        // match the file on disk.
        if (out.written) {
            std::set<std::string> listed;
            for (const auto& [id, entry] : games) listed.insert(id);
            out.pruned = prunePictures(folders.images, listed);
        }
    }
    out.reread = readCache(folders.json);
    return out;
}

}  // namespace Pexa::GameList

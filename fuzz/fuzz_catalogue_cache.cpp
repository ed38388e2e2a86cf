// Fuzzes the cache-file reader: any bytes as "games.json". A text that reads
// is loaded as the catalogue loads it (by _id, the last repeat winning its
// first place), written back and read again, which must give the same week
// and entries; writing that again must give the very same text. Any crash,
// sanitizer report or abort is a finding. Seed with cache files the game wrote.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/catalogue_format.h"
#include "platform/log.h"

namespace PG = Pexa::GameList;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

PG::GameMap byId(const std::vector<PG::GameDataPtr>& list) {
    PG::GameMap games;
    for (const auto& entry : list) games.set(entry->_id, entry);
    return games;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (simit::log::setStderr(false), true);
    (void)quiet;
    const auto cache = PG::readCacheFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!cache.ok()) return 0;
    const PG::GameMap games = byId(cache->list);
    const std::string text = PG::writeCacheFile(cache->lastcheck, games);
    const auto back = PG::readCacheFile(text);
    check(back.ok());
    check(back->lastcheck == cache->lastcheck);
    check(back->list.size() == games.size());
    check(PG::writeCacheFile(back->lastcheck, byId(back->list)) == text);
    return 0;
}

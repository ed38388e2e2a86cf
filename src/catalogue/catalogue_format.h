// The catalogue's two texts: the service's reply to "/rawdata" and the cache
// file "games.json". Pure functions (any thread, nothing throws); the
// catalogue object and the fuzz targets call them.
//
// Reply: a JSON array of objects with "_id", "android", "ios", "rowid" and
// "version" ({"$numberInt": "<digits>"}) and "data" ({code: {"name", "detail"}}).
// A missing string reads as "", a missing number as 0. A reply that is not
// an array of objects, or an element whose "rowid" or "version" is present
// but not an object, is refused whole with a reason (Malformed; a text over
// the JSON length limit, TooLarge).
//
// Cache: {"lastcheck":<week>,"list":[{"_id","android","ios","rowid","version","data"}...]}
// written compactly; "rowid" and "version" are plain integers there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/pexa_game_data.h"
#include "platform/result.h"

namespace Pexa::GameList {

using GameMap = OrderedMap<GameDataPtr>;

inline constexpr std::string_view kFreshCacheText = R"({"lastcheck":0,"list":[]})";

// The games after the duplicate rule: a repeated _id replaces only with a higher version.
simit::Result<GameMap> readCatalogueReply(std::string_view body);

struct CacheFile {
    std::int32_t lastcheck = 0;
    std::vector<GameDataPtr> list;  // in file order, repeats kept
};
simit::Result<CacheFile> readCacheFile(std::string_view text);

// The compact cache text for `weekId` and the entries in their order.
std::string writeCacheFile(std::int32_t weekId, const GameMap& games);

}  // namespace Pexa::GameList

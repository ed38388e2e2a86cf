/*
 * Converts between the catalogue's JSON texts and its game entries. The reply reader is strict: it
 * checks the shape of the whole array before building anything, then settles repeated ids by
 * version. The cache reader is lenient about single elements and keeps repeats, leaving them to
 * its caller. The writer produces the plain-number layout that the cache reader expects, and both
 * readers share one helper for the per-language texts.
 */
#include "catalogue/catalogue_format.h"

#include <fmt/format.h>

#include "platform/json.h"

namespace Pexa::GameList {

namespace {

using simit::json::Value;

// The texts of "data", in the object's key order.
void addTexts(PexaGameData& entry, const Value& data) {
    // Data that is missing or not an object leaves the entry without texts; the entry itself is
    // kept.
    if (!data.isObject()) return;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Value texts = data.at(i);
        entry.addDetail(std::string(data.keyAt(i)), texts["name"].str(), texts["detail"].str());
    }
}

// A reply number is an object wrapping it ({"$numberInt": "42"}); a missing
// one reads as 0 and so does an unreadable wrapped value, but a bare value
// where the wrapper belongs means the reply is not in the format we read.
bool wrappedNumberShapeOk(const Value& v) { return v.isMissing() || v.isObject(); }

}  // namespace

simit::Result<GameMap> readCatalogueReply(std::string_view body) {
    const auto refused = [](std::string why) { return simit::Error{simit::ErrorCode::Malformed, std::move(why)}; };
    auto parsed = simit::json::parse(body);
    // The parser's own code is passed on, so a text over the length limit stays distinguishable
    // from a malformed one.
    if (!parsed) return simit::Error{parsed.code(), fmt::format("the catalogue reply is not JSON ({})", parsed.message())};
    const Value root = parsed->root();
    if (!root.isArray()) return refused("the catalogue reply is not a JSON array");
    // Check every element first, so that a refused reply changes nothing.
    for (std::size_t i = 0; i < root.size(); ++i) {
        const Value e = root.at(i);
        if (!e.isObject()) return refused(fmt::format("element {} of the catalogue reply is not an object", i));
        for (const char* key : {"rowid", "version"})
            if (!wrappedNumberShapeOk(e[key]))
                return refused(fmt::format("element {} of the catalogue reply has a \"{}\" that is not an object", i, key));
    }
    GameMap games;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const Value e = root.at(i);
        // Elements without an id all read as "" and so compete for one place under the duplicate
        // rule.
        const std::string id = e["_id"].str();
        const std::int32_t version = e["version"].wrappedInt();
        // On equal versions the earlier element stays: versions 3, 3, 4 for one id keep the first
        // 3, skip the second, then take the 4. The test comes before the entry is built, so a
        // skipped element costs no texts.
        if (const GameDataPtr* known = games.find(id); known && (*known)->version >= version) continue;
        auto entry = std::make_shared<PexaGameData>(id, e["android"].str(), e["ios"].str(), e["rowid"].wrappedInt(),
                                                    version);
        addTexts(*entry, e["data"]);
        games.set(id, std::move(entry));
    }
    return games;
}

// Only the root's shape can refuse the file once it parses. Numbers are read bare here, not
// through the wrapper the service's reply uses.
simit::Result<CacheFile> readCacheFile(std::string_view text) {
    auto parsed = simit::json::parse(text);
    if (!parsed) return simit::Error{parsed.code(), fmt::format("not JSON ({})", parsed.message())};
    const Value root = parsed->root();
    if (!root.isObject()) return simit::Error{simit::ErrorCode::Malformed, "not a JSON object"};
    CacheFile cache;
    cache.lastcheck = root["lastcheck"].asInt();
    const Value list = root["list"];
    // The array test matters because an object has a size as well; a list of another type gives an
    // empty cache, not an error.
    for (std::size_t i = 0; i < list.size() && list.isArray(); ++i) {
        const Value e = list.at(i);
        auto entry = std::make_shared<PexaGameData>(e["_id"].str(), e["android"].str(), e["ios"].str(),
                                                    e["rowid"].asInt(), e["version"].asInt());
        addTexts(*entry, e["data"]);
        cache.list.push_back(std::move(entry));
    }
    return cache;
}

// Entries and their languages are written in the order the containers yield them. The key names
// must match those the cache reader asks for, or a value would come back as its default.
std::string writeCacheFile(std::int32_t weekId, const GameMap& games) {
    simit::json::Writer w;
    w.beginObject().key("lastcheck").integer(weekId).key("list").beginArray();
    for (const auto& [id, entry] : games) {
        w.beginObject();
        w.key("_id").string(entry->_id);
        w.key("android").string(entry->android);
        w.key("ios").string(entry->ios);
        w.key("rowid").integer(entry->rowid);
        w.key("version").integer(entry->version);
        w.key("data").beginObject();
        for (const auto& [code, texts] : entry->info) {
            w.key(code).beginObject();
            w.key("name").string(texts.name);
            w.key("detail").string(texts.detail);
            w.endObject();
        }
        w.endObject();
        w.endObject();
    }
    w.endArray().endObject();
    return w.text();
}

}  // namespace Pexa::GameList

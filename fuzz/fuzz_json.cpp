// Fuzzes the JSON reader the way the catalogue reads its reply and its cache
// file, then writes what it read back as the cache text and checks that the
// text parses again to the same values. Any crash, sanitizer report or abort
// is a finding. Seed with catalogue replies and cache files; json.dict helps.
#include "platform/json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace simit;

namespace {

struct Entry {
    std::string id, android, ios;
    std::int32_t rowid = 0, version = 0;
    std::vector<std::string> texts;  // language, name, detail, ...
};

void check(bool ok) {
    if (!ok) std::abort();
}

// Every accessor on every node: none may fail on any shape.
void touch(json::Value v, unsigned depth) {
    (void)v.kind();
    (void)v.str();
    (void)v.asInt();
    (void)v.asDouble();
    (void)v.isNumeric();
    (void)v.asBool();
    (void)v.wrappedInt();
    (void)v.get("_id");
    check(v.at(v.size()).isMissing());
    for (std::size_t i = 0; i < v.size(); ++i) {
        (void)v.keyAt(i);
        check(depth < 100);
        touch(v.at(i), depth + 1);
    }
}

// No whitespace between tokens, and no raw control character anywhere.
bool compact(std::string_view text) {
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ' ') {
            return false;
        }
    }
    return !inString;
}

std::int32_t number(json::Value v) { return v.isObject() ? v.wrappedInt() : v.asInt(); }

std::vector<Entry> readEntries(json::Value list) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json::Value e = list.at(i);
        Entry entry{e["_id"].str(), e["android"].str(), e["ios"].str(), number(e["rowid"]), number(e["version"]), {}};
        const json::Value data = e["data"];
        for (std::size_t j = 0; j < data.size(); ++j) {
            entry.texts.emplace_back(data.keyAt(j));
            entry.texts.push_back(data.at(j)["name"].str());
            entry.texts.push_back(data.at(j)["detail"].str());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Result<json::Document> parsed = json::parse(text);
    if (!parsed.ok()) {
        check(!parsed.message().empty());
        return 0;
    }
    const json::Value root = parsed->root();
    check(!root.isMissing());
    touch(root, 0);

    // The reply is an array of entries; the cache an object with "lastcheck" and "list".
    const std::int32_t lastcheck = root["lastcheck"].asInt();
    const std::vector<Entry> entries = readEntries(root.isArray() ? root : root["list"]);

    json::Writer w;
    w.beginObject().key("lastcheck").integer(lastcheck).key("list").beginArray();
    for (const Entry& e : entries) {
        w.beginObject().key("_id").string(e.id).key("android").string(e.android).key("ios").string(e.ios);
        w.key("rowid").integer(e.rowid).key("version").integer(e.version).key("data").beginObject();
        for (std::size_t j = 0; j + 2 < e.texts.size(); j += 3) {
            w.key(e.texts[j]).beginObject().key("name").string(e.texts[j + 1]);
            w.key("detail").string(e.texts[j + 2]).endObject();
        }
        w.endObject().endObject();
    }
    w.endArray().endObject();
    check(w.complete());

    const std::string cache = w.text();
    check(compact(cache));
    const Result<json::Document> again = json::parse(cache, json::ParseLimits{.maxBytes = cache.size()});
    check(again.ok());
    check(again->root()["lastcheck"].asInt() == lastcheck);
    const json::Value list = again->root()["list"];
    check(list.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json::Value e = list.at(i);
        check(e["_id"].view() == entries[i].id && e["android"].view() == entries[i].android &&
              e["ios"].view() == entries[i].ios);
        check(e["rowid"].asInt() == entries[i].rowid && e["version"].asInt() == entries[i].version);
        check(e.keyAt(0) == "_id" && e.keyAt(5) == "data");
        // Repeated language keys collapse on lookup, but the members stay in order.
        const json::Value data = e["data"];
        check(data.size() * 3 == entries[i].texts.size());
        for (std::size_t j = 0; j < data.size(); ++j) {
            check(data.keyAt(j) == entries[i].texts[3 * j]);
            check(data.at(j)["name"].view() == entries[i].texts[3 * j + 1]);
            check(data.at(j)["detail"].view() == entries[i].texts[3 * j + 2]);
        }
    }
    return 0;
}

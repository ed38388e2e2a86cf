/*
 * Turns JSON text into a GameProgressData, refusing input whose members or types do not fit
 * exactly. recordFromJson parses the text and hands the document to a fresh Builder; the helpers
 * below check one value each and throw a Failure naming the place, which recordFromJson turns into
 * a Malformed error. Goods are shared by id through the Builder's pool. The two goods lists fill
 * that pool first, and goodsAll and the selected goods are then matched against it, so the order
 * of steps in build matters.
 */
#include "record_json.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/nrbf/wire.h"

namespace {

using Good = GameContent::DataGood;
using Json = rapidjson::Value;

constexpr std::array<std::string_view, 9> kRecordKeys = {"goodsSimit",    "goodsPlate", "goodsAll",
                                                         "selectedSimit", "selectedPlate", "scoreLast",
                                                         "scoreBest",     "scoreTotal", "currentVersion"};
// These may appear in the record but are not required, and their values are never read: editing
// one in the JSON changes nothing in the result.
constexpr std::array<std::string_view, 3> kReportKeys = {"sharedSimit", "sharedPlate", "sharedAll"};
constexpr std::array<std::string_view, 8> kGoodKeys = {"type",        "id",       "price",     "isSelected",
                                                       "isAvailable", "isBought", "imageName", "templatePath"};
constexpr std::array<std::string_view, 2> kEntryKeys = {"key", "value"};

// Thrown only inside this file and caught in recordFromJson. It does not derive from
// std::exception, so a handler for that type would miss it.
struct Failure {
    std::string message;
};

std::string_view keyOf(const Json::Member& m) { return {m.name.GetString(), m.name.GetStringLength()}; }

// Demands that `o` is already known to be an object. Once this returns, each required key is
// present exactly once, which is what lets at() skip its own check.
template <std::size_t N, std::size_t M = 0>
void checkKeys(const Json& o, const std::string& where, const std::array<std::string_view, N>& required,
               const std::array<std::string_view, M>& optional = {}) {
    for (auto it = o.MemberBegin(); it != o.MemberEnd(); ++it) {
        const std::string_view k = keyOf(*it);
        // RapidJSON keeps repeated members and FindMember returns the first, so without this scan
        // a second "price" would be silently ignored.
        for (auto jt = o.MemberBegin(); jt != it; ++jt) {
            if (keyOf(*jt) == k) throw Failure{fmt::format("{}: duplicate member \"{}\"", where, k)};
        }
        if (std::find(required.begin(), required.end(), k) == required.end() &&
            std::find(optional.begin(), optional.end(), k) == optional.end()) {
            throw Failure{fmt::format("{}: unknown member \"{}\"", where, k)};
        }
    }
    for (const std::string_view k : required) {
        if (!o.HasMember(Json(rapidjson::StringRef(k.data(), k.size())))) {
            throw Failure{fmt::format("{}: missing \"{}\"", where, k)};
        }
    }
}

// The key must exist, so call checkKeys on the object first: for a missing key FindMember returns
// the end iterator, which must not be dereferenced.
const Json& at(const Json& o, std::string_view key) {
    return o.FindMember(Json(rapidjson::StringRef(key.data(), key.size())))->value;
}

std::int32_t integer(const Json& v, const std::string& where) {
    // RapidJSON stores 3.0 and 1e2 as doubles, so both are refused here although their values are
    // whole. 2147483648 passes this line and fails the next, one above the largest int.
    if (!v.IsNumber() || v.IsDouble()) throw Failure{where + ": expected an integer"};
    if (!v.IsInt()) throw Failure{where + ": does not fit in a 32-bit int"};
    return v.GetInt();
}

bool boolean(const Json& v, const std::string& where) {
    if (!v.IsBool()) throw Failure{where + ": expected true or false"};
    return v.GetBool();
}

std::optional<std::string> nullableString(const Json& v, const std::string& where) {
    if (v.IsNull()) return std::nullopt;
    if (!v.IsString()) throw Failure{where + ": expected a string or null"};
    std::string s(v.GetString(), v.GetStringLength());
    if (!simit::nrbf::wire::isUtf8(s)) throw Failure{where + ": not valid UTF-8 (an unpaired surrogate?)"};
    return s;
}

std::string string(const Json& v, const std::string& where) {
    auto s = nullableString(v, where);
    if (!s) throw Failure{where + ": null strings cannot be held in a good"};
    return *s;
}

// Good for one document: the pool keeps its goods after build returns, so a second build on the
// same object would clash with the first one's ids.
class Builder {
public:
    GameProgressData build(const Json& doc) {
        if (!doc.IsObject()) throw Failure{"the top-level JSON value must be an object"};
        checkKeys(doc, "record", kRecordKeys, kReportKeys);
        GameProgressData d = GameProgressData::empty();
        // Both lists must be read before the first resolve call. list() treats an id already in
        // the pool as an error, so a good pooled earlier from goodsAll would make its own list
        // entry look like a duplicate.
        d.goodsSimit = list(at(doc, "goodsSimit"), "goodsSimit");
        d.goodsPlate = list(at(doc, "goodsPlate"), "goodsPlate");
        const Json& all = at(doc, "goodsAll");
        if (!all.IsArray()) throw Failure{"goodsAll: expected an array of {\"key\", \"value\"}"};
        for (rapidjson::SizeType i = 0; i < all.Size(); ++i) {
            const std::string where = fmt::format("goodsAll[{}]", i);
            const Json& e = all[i];
            if (!e.IsObject()) throw Failure{where + ": expected {\"key\": ..., \"value\": ...}"};
            checkKeys(e, where, kEntryKeys);
            const std::int32_t key = integer(at(e, "key"), where + ".key");
            // Keys must be unique, but goods need not be: keys 1 and 2 may both hold the good with
            // id 7, and they then share one object.
            if (!d.goodsAll.add(key, resolve(at(e, "value"), where + ".value"))) {
                throw Failure{fmt::format("{}: duplicate key {}", where, key)};
            }
        }
        d.selectedSimit = resolve(at(doc, "selectedSimit"), "selectedSimit");
        d.selectedPlate = resolve(at(doc, "selectedPlate"), "selectedPlate");
        d.scoreLast = integer(at(doc, "scoreLast"), "scoreLast");
        d.scoreBest = integer(at(doc, "scoreBest"), "scoreBest");
        d.scoreTotal = integer(at(doc, "scoreTotal"), "scoreTotal");
        d.currentVersion = nullableString(at(doc, "currentVersion"), "currentVersion");
        return d;
    }

private:
    GoodsList list(const Json& v, const std::string& where) {
        if (v.IsNull()) throw Failure{where + ": a null list cannot be held by the record"};
        if (!v.IsArray()) throw Failure{where + ": expected an array of goods"};
        GoodsList out;
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const std::string w = fmt::format("{}[{}]", where, i);
            GoodPtr g = good(v[i], w);
            // A null entry skips the pool and is still added below, so it keeps its position in
            // the list. For a real good, emplace reports false when the id is taken, whether by
            // this list or the other.
            if (g && !pool_.emplace(g->id, g).second) {
                throw Failure{fmt::format("{}: good id {} appears twice in goodsSimit/goodsPlate (goods are shared "
                                          "by id)",
                                          w, g->id)};
            }
            out.add(std::move(g));
        }
        return out;
    }

    // The good already built under the same id (its fields must match), or a new one.
    GoodPtr resolve(const Json& v, const std::string& where) {
        GoodPtr g = good(v, where);
        if (!g) return nullptr;
        const auto known = pool_.find(g->id);
        if (known == pool_.end()) {
            pool_.emplace(g->id, g);
            return g;
        }
        // All the fields are parsed again and compared. If goodsSimit has id 7 at price 100 and
        // selectedSimit has id 7 at price 120, the input is refused rather than one of them
        // winning.
        if (!(*known->second == *g)) {
            throw Failure{fmt::format("{}: good id {} differs from the earlier good with that id; goods are shared "
                                      "by id",
                                      where, g->id)};
        }
        // Hands back the pooled pointer and drops the fresh copy, so a selected good is the same
        // object as its list entry, not merely an equal one.
        return known->second;
    }

    static GoodPtr good(const Json& v, const std::string& where) {
        if (v.IsNull()) return nullptr;
        if (!v.IsObject()) throw Failure{where + ": expected a good object or null"};
        checkKeys(v, where, kGoodKeys);
        const Json& t = at(v, "type");
        Good::Type type;
        if (t.IsString()) {
            const std::string_view name(t.GetString(), t.GetStringLength());
            if (name == "Simit") {
                type = Good::Type::Simit;
            } else if (name == "Tabak") {
                type = Good::Type::Tabak;
            } else {
                throw Failure{where + ".type: expected \"Simit\", \"Tabak\" or an integer"};
            }
        } else {
            // A number is not checked against the two names, so other type values can be written
            // this way. A null or boolean fails inside integer().
            type = static_cast<Good::Type>(integer(t, where + ".type"));
        }
        // C++ does not fix the order in which these arguments are evaluated, so when several
        // fields are bad, which one gets reported may vary between compilers.
        return std::make_shared<Good>(type, integer(at(v, "id"), where + ".id"), integer(at(v, "price"), where + ".price"),
                                      boolean(at(v, "isSelected"), where + ".isSelected"),
                                      boolean(at(v, "isAvailable"), where + ".isAvailable"),
                                      boolean(at(v, "isBought"), where + ".isBought"),
                                      string(at(v, "imageName"), where + ".imageName"),
                                      string(at(v, "templatePath"), where + ".templatePath"));
    }

    // Goods by id. Each non-null good placed in the record is also held here, which is how later
    // mentions find it.
    std::map<std::int32_t, GoodPtr> pool_;
};

// Both numbers start at 1. For an open brace, a newline and two spaces, offset 4 gives 2:3.
// Columns count bytes, so a two-byte UTF-8 letter moves the column by two.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return fmt::format("{}:{}", line, col);
}

}  // namespace

simit::Result<GameProgressData> recordFromJson(std::string_view text, const std::string& name) {
    // The byte order mark goes before parsing, so that error offsets and lineAndColumn both count
    // from the text after it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    rapidjson::Document doc;
    // Without this flag RapidJSON would copy malformed UTF-8 in strings as it stands instead of
    // reporting a parse error.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        return simit::Error{simit::ErrorCode::Malformed,
                            fmt::format("{}:{}: {}", name, lineAndColumn(text, doc.GetErrorOffset()),
                                        rapidjson::GetParseError_En(doc.GetParseError()))};
    }
    try {
        return Builder().build(doc);
    } catch (const Failure& f) {
        return simit::Error{simit::ErrorCode::Malformed, name + ": " + f.message};
    }
}

/*
 * Converts between the progress record and its object graph in both directions. Encoder walks the
 * record and adds objects to a graph, which encode turns into bytes. decode reads a graph, takes
 * the scores from its root first and then lets Decoder check and build the goods; if that fails,
 * or members are null, salvage collects what is still readable from the same graph. Bytes that do
 * not read whole go through decodeCut, which does the same with a partial graph. Sharing matters
 * throughout: one good in memory is one graph object, and both sides compare identity, not
 * contents.
 */
#include "progress/progress_codec.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "platform/log.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "progress/progress_schema.h"

namespace progress_codec {

namespace {

namespace nrbf = simit::nrbf;
namespace schema = progress_schema;
using Good = GameContent::DataGood;

// ---------------------------------------------------------------- encoding

class Encoder {
public:
    // Call this once per Encoder: it moves the graph out, while goods_ and emptyItems_ would still
    // hold references into it.
    nrbf::Graph build(const GameProgressData& d) {
        // The record's fields in declaration order: the member order of the root.
        std::vector<nrbf::Value> values;
        // A class object holds its values without names, so these nine must stay in the order in
        // which the schema's root description lists its members. A swap of two scores would still
        // decode, with the wrong numbers.
        values.reserve(9);
        // The lists go first, so their goods enter the graph here; the map and the selections then
        // find the same pointers in goods_ and add references to them.
        values.push_back(list(d.goodsSimit));
        values.push_back(list(d.goodsPlate));
        values.push_back(map(d.goodsAll));
        values.push_back(good(d.selectedSimit));
        values.push_back(good(d.selectedPlate));
        values.push_back(d.scoreLast);
        values.push_back(d.scoreBest);
        values.push_back(d.scoreTotal);
        values.push_back(d.currentVersion ? nrbf::Value(g_.addString(*d.currentVersion)) : nrbf::Value(nrbf::Null{}));
        // The root is added after everything it refers to, because its values must already hold
        // the references.
        g_.root = g_.add(nrbf::ClassObject{schema::rootInfo(), std::move(values)});
        return std::move(g_);
    }

private:
    // One graph object per good, however often it is mentioned.
    nrbf::Value good(const GoodPtr& g) {
        // A record with nothing selected gets a null member here, which decode later reports as
        // NullMembers.
        if (!g) return nrbf::Null{};
        // Looked up by address, so two equal goods held in separate objects would become two graph
        // objects, and decode would refuse a map entry or selection that is not the listed object.
        const auto known = goods_.find(g.get());
        if (known != goods_.end()) return known->second;
        // The enumeration is a boxed value of its own at every good.
        const nrbf::Ref type = g_.add(
            nrbf::ClassObject{schema::goodTypeInfo(), {static_cast<std::int32_t>(g->type)}, /*valueType=*/true});
        const nrbf::Ref image = g_.addString(g->imageName);
        const nrbf::Ref templ = g_.addString(g->templatePath);
        const nrbf::Ref ref = g_.add(nrbf::ClassObject{
            schema::goodInfo(), {type, g->id, g->price, g->isSelected, g->isAvailable, g->isBought, image, templ}});
        goods_.emplace(g.get(), ref);
        return ref;
    }

    nrbf::Value list(const GoodsList& list) {
        nrbf::Ref items;
        // The test is on capacity, not size. A list that is empty but has room still gets an array
        // of its own, with its length and no items.
        if (list.capacity() == 0) {
            // Every empty list shares the runtime's one empty array.
            if (!emptyItems_) emptyItems_ = g_.add(nrbf::ArrayObject{schema::goodRef(), 0, {}});
            items = *emptyItems_;
        } else {
            // The array is as long as the list's capacity, while only the goods present are stored
            // with their index. With 3 goods and a capacity of 4, the length is 4 and the items
            // stand at 0, 1 and 2.
            nrbf::ArrayObject array{schema::goodRef(), list.capacity(), {}};
            array.items.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                array.items.emplace_back(static_cast<std::int32_t>(i), good(list[i]));
            }
            items = g_.add(std::move(array));
        }
        // The size is written apart from the array, since the array's length may be larger and
        // cannot tell how many goods count.
        return g_.add(nrbf::ClassObject{
            schema::listInfo(), {items, static_cast<std::int32_t>(list.size()), list.version()}});
    }

    nrbf::Value map(const GoodsMap& map) {
        const nrbf::Ref comparer = g_.add(nrbf::ClassObject{schema::comparerInfo(), {}});
        // A map that never had buckets writes no pairs at all.
        if (map.hashSize() == 0) {
            return g_.add(nrbf::ClassObject{schema::emptyMapInfo(), {map.version(), comparer, 0}});
        }
        nrbf::ArrayObject pairs{nrbf::TypeRef::systemClass(std::string(schema::kPair)),
                                static_cast<std::int32_t>(map.size()),
                                {}};
        pairs.items.reserve(map.size());
        std::int32_t i = 0;
        for (const auto& [key, value] : map) {
            // Each pair is an object of its own, added before the array that refers to it. The
            // good inside normally comes from goods_, having been added with its list.
            const nrbf::Ref pair = g_.add(nrbf::ClassObject{schema::pairInfo(), {key, good(value)}, /*valueType=*/true});
            pairs.items.emplace_back(i++, pair);
        }
        const nrbf::Ref array = g_.add(std::move(pairs));
        return g_.add(nrbf::ClassObject{schema::mapInfo(), {map.version(), comparer, map.hashSize(), array}});
    }

    nrbf::Graph g_;
    // The keys are plain addresses into the record being encoded, which therefore has to stay
    // alive and unchanged until build returns.
    std::unordered_map<const Good*, nrbf::Ref> goods_;
    std::optional<nrbf::Ref> emptyItems_;
};

// ---------------------------------------------------------------- decoding

std::string describeObject(const nrbf::Graph& g, const nrbf::Value& v) {
    // Used for error messages only. Values held directly are tested first, then what a reference
    // leads to; a value that fits none of these is called nothing.
    if (std::holds_alternative<nrbf::Null>(v)) return "null";
    if (std::holds_alternative<std::int32_t>(v)) return "an Int32";
    if (std::holds_alternative<bool>(v)) return "a Boolean";
    if (g.stringAt(v)) return "a string";
    if (g.arrayAt(v)) return "an array";
    if (const auto* c = g.classAt(v)) return "a " + c->info->name;
    return "nothing";
}

template <typename T>
const T* memberAs(const nrbf::ClassObject& c, std::string_view name) {
    // A missing member and one of another type both give nullptr, so callers need a single test.
    // Nothing is converted: a Boolean where an Int32 is expected counts as unreadable.
    const nrbf::Value* v = c.member(name);
    return v ? std::get_if<T>(v) : nullptr;
}

// Builds the record from a graph whose root is known to be GameProgress+Data.
// Any failure here leaves the scores readable: the goods are what broke.
class Decoder {
public:
    // Keeps a reference to the graph, which must outlive the decoder. The caches and null flags
    // gather over one record, so each record needs a fresh Decoder.
    explicit Decoder(const nrbf::Graph& g) : g_(g) {}

    std::optional<GameProgressData> record(const nrbf::ClassObject& root, const Scores& scores) {
        // Starts with an empty record and fills it in; on any failure the partly built one is
        // dropped and the caller turns to salvage instead.
        GameProgressData d = GameProgressData::empty();
        d.scoreLast = scores.scoreLast;
        d.scoreBest = scores.scoreBest;
        d.scoreTotal = scores.scoreTotal;

        // Null is a valid version and leaves currentVersion as the empty record has it. An absent
        // member or another type breaks the record.
        const nrbf::Value* version = root.member("currentVersion");
        if (!version) return broken("the record has no currentVersion");
        if (const auto* s = g_.stringAt(*version)) {
            d.currentVersion = s->text;
        } else if (!std::holds_alternative<nrbf::Null>(*version)) {
            return broken("currentVersion is " + describeObject(g_, *version) + ", not a string");
        }

        // Both lists must be read before the map and the selections: they fill byId_ and the null
        // flags, against which the later members are checked.
        auto simit = list(root, "goodsSimit", Good::Type::Simit);
        if (!simit) return std::nullopt;
        auto plate = list(root, "goodsPlate", Good::Type::Tabak);
        if (!plate) return std::nullopt;
        d.goodsSimit = std::move(*simit);
        d.goodsPlate = std::move(*plate);

        auto all = map(root);
        if (!all) return std::nullopt;
        // With both lists present, every map entry has already been matched to a listed good and
        // no key repeats, so equal sizes prove that none is missing. With 5 listed goods and 4
        // entries, the loop names the absent one. A null list can also make the sizes differ, as
        // the map may hold goods that no list names.
        if (!nulls_.goodsAll && all->size() != byId_.size()) {
            for (const auto& [id, good] : byId_) {
                if (!all->contains(id)) return broken(fmt::format("good {} of the lists is not in goodsAll", id));
            }
        }
        d.goodsAll = std::move(*all);

        bool isNull = false;
        // A null pointer alone is ambiguous, so isNull separates a selection written as null,
        // which is accepted, from a broken one, which ends the decoding.
        d.selectedSimit = selected(root, "selectedSimit", "goodsSimit", Good::Type::Simit, isNull);
        if (!d.selectedSimit && !isNull) return std::nullopt;
        nulls_.selectedSimit = isNull;
        d.selectedPlate = selected(root, "selectedPlate", "goodsPlate", Good::Type::Tabak, isNull);
        if (!d.selectedPlate && !isNull) return std::nullopt;
        nulls_.selectedPlate = isNull;
        return d;
    }

    const std::string& error() const { return error_; }
    const NullMembers& nulls() const { return nulls_; }

private:
    bool listIsNull(Good::Type kind) const { return kind == Good::Type::Tabak ? nulls_.goodsPlate : nulls_.goodsSimit; }

    std::nullopt_t broken(std::string why) {
        // Keeps the first reason, which comes from the innermost check and is the most exact;
        // later calls cannot overwrite it. The return value converts to any optional, so callers
        // can return the call itself.
        if (error_.empty()) error_ = std::move(why);
        return std::nullopt;
    }

    // The good object at `v`, made once per graph object so that sharing in
    // the file is sharing in memory. nullptr (with the reason kept) if broken.
    GoodPtr good(const nrbf::Value& v, const std::string& where) {
        const auto* c = g_.classAt(v);
        if (!c || c->info->name != schema::kGood) {
            broken(fmt::format("{} is {}, not a good", where, describeObject(g_, v)));
            return nullptr;
        }
        // The object's position in the graph is its identity. std::get needs v to hold a
        // reference, which the successful class lookup above has established.
        const auto index = std::get<nrbf::Ref>(v).index;
        if (const auto known = goods_.find(index); known != goods_.end()) return known->second;

        // The kind is not a plain number in the good but a separate object whose value__ member
        // holds it, hence the two steps and the check of the class name.
        const nrbf::Value* typeValue = c->member("type");
        const auto* type = typeValue ? g_.classAt(*typeValue) : nullptr;
        const auto* raw = type && type->info->name == schema::kGoodType ? memberAs<std::int32_t>(*type, "value__")
                                                                        : nullptr;
        const auto* id = memberAs<std::int32_t>(*c, "id");
        const auto* price = memberAs<std::int32_t>(*c, "price");
        const auto* isSelected = memberAs<bool>(*c, "isSelected");
        const auto* isAvailable = memberAs<bool>(*c, "isAvailable");
        const auto* isBought = memberAs<bool>(*c, "isBought");
        const nrbf::Value* imageValue = c->member("imageName");
        const nrbf::Value* templValue = c->member("templatePath");
        const auto* image = imageValue ? g_.stringAt(*imageValue) : nullptr;
        const auto* templ = templValue ? g_.stringAt(*templValue) : nullptr;
        if (!raw || !id || !price || !isSelected || !isAvailable || !isBought || !image || !templ) {
            broken(fmt::format("{} lacks a member of a good, or has one of the wrong type", where));
            return nullptr;
        }
        // Checked before the cast below, so no Good ever carries a kind outside the two that the
        // rest of the code tells apart.
        if (*raw != 0 && *raw != 1) {
            broken(fmt::format("{} (id {}) has type {}, neither Simit (0) nor Tabak (1)", where, *id, *raw));
            return nullptr;
        }
        auto made = std::make_shared<Good>(static_cast<Good::Type>(*raw), *id, *price, *isSelected, *isAvailable,
                                           *isBought, image->text, templ->text);
        // Stored only once complete, so a later mention of a broken object is checked again and
        // not taken from the cache.
        goods_.emplace(index, made);
        return made;
    }

    // Reads one list and enters its goods in byId_. A list written as null gives an empty one and
    // raises its flag, while a missing or misshapen list is an error.
    std::optional<GoodsList> list(const nrbf::ClassObject& root, std::string_view name, Good::Type kind) {
        const nrbf::Value* v = root.member(name);
        if (v && std::holds_alternative<nrbf::Null>(*v)) {
            (name == "goodsSimit" ? nulls_.goodsSimit : nulls_.goodsPlate) = true;
            return GoodsList{};
        }
        const auto* c = v ? g_.classAt(*v) : nullptr;
        if (!c || c->info->name != schema::kList) {
            return broken(fmt::format("{} is {}, not a list of goods", name, v ? describeObject(g_, *v) : "missing"));
        }
        const nrbf::Value* itemsValue = c->member("_items");
        const auto* items = itemsValue ? g_.arrayAt(*itemsValue) : nullptr;
        const auto* size = memberAs<std::int32_t>(*c, "_size");
        const auto* version = memberAs<std::int32_t>(*c, "_version");
        if (!items || !size || !version) return broken(fmt::format("{} lacks _items, _size or _version", name));
        // Spare room is normal, a shortage is not: 3 goods in an array of 4 are accepted, 5 in an
        // array of 4 are refused. A negative size is refused before it is converted to an unsigned
        // count.
        if (*size < 0 || *size > items->length) {
            return broken(fmt::format("{} claims {} goods in an array of {}", name, *size, items->length));
        }
        std::vector<GoodPtr> goods;
        // The reservation is capped by the items actually read, so a huge claimed size cannot
        // demand memory by itself. A claim of 1000000 with 5 items present reserves 5.
        goods.reserve(std::min<std::size_t>(std::size_t(*size), items->items.size()));
        for (std::int32_t i = 0; i < *size; ++i) {
            const std::string where = fmt::format("{}[{}]", name, i);
            GoodPtr g = good(items->at(i), where);
            // A null among the counted goods ends here as well, since it is no class object; only
            // the slots past _size go unread.
            if (!g) return std::nullopt;
            if (g->type != kind) return broken(fmt::format("{} (id {}) is a good of the other kind", where, g->id));
            // byId_ spans both lists, so an id must be unique across the two kinds: 101 in
            // goodsSimit and again in goodsPlate is refused, as the map could hold only one of
            // them.
            if (!byId_.emplace(g->id, g).second) {
                return broken(fmt::format("{}: good id {} stands twice in the lists", where, g->id));
            }
            goods.push_back(std::move(g));
        }
        // The array's length and the version go along with the goods, because the encoder writes a
        // capacity and a version for each list.
        return GoodsList::restore(std::move(goods), items->length, *version);
    }

    std::optional<GoodsMap> map(const nrbf::ClassObject& root) {
        const nrbf::Value* v = root.member("goodsAll");
        if (v && std::holds_alternative<nrbf::Null>(*v)) {
            nulls_.goodsAll = true;
            return GoodsMap{};
        }
        const auto* c = v ? g_.classAt(*v) : nullptr;
        if (!c || c->info->name != schema::kMap) {
            return broken(fmt::format("goodsAll is {}, not a map of goods", v ? describeObject(g_, *v) : "missing"));
        }
        const auto* version = memberAs<std::int32_t>(*c, "Version");
        const auto* hashSize = memberAs<std::int32_t>(*c, "HashSize");
        // Zero is a valid HashSize and means a map without entries. With goods in a list that is
        // present, such a map then fails the completeness check in record.
        if (!version || !hashSize || *hashSize < 0) return broken("goodsAll lacks Version or a valid HashSize");
        std::vector<GoodsMap::Entry> entries;
        // Without buckets the platform's map never reads its pairs.
        if (*hashSize > 0) {
            const nrbf::Value* pairsValue = c->member("KeyValuePairs");
            const auto* pairs = pairsValue ? g_.arrayAt(*pairsValue) : nullptr;
            if (!pairs) return broken("goodsAll has buckets but no KeyValuePairs array");
            entries.reserve(pairs->items.size());
            // Runs over the array's full length, not the number of stored items, so every slot has
            // to yield a pair.
            for (std::int32_t i = 0; i < pairs->length; ++i) {
                const nrbf::Value pairValue = pairs->at(i);
                const auto* pair = g_.classAt(pairValue);
                const auto* key = pair && pair->info->name == schema::kPair ? memberAs<std::int32_t>(*pair, "key")
                                                                            : nullptr;
                const nrbf::Value* value = pair ? pair->member("value") : nullptr;
                if (!key || !value) return broken(fmt::format("goodsAll entry {} is not a key and a good", i));
                const std::string where = fmt::format("goodsAll[{}]", *key);
                GoodPtr g = good(*value, where);
                if (!g) return std::nullopt;
                const auto inList = byId_.find(*key);
                // A good whose list was written as null has no entry to be.
                if (g->id != *key || (!listIsNull(g->type) && (inList == byId_.end() || inList->second != g))) {
                    return broken(where + " is not the list entry with that id");
                }
                entries.emplace_back(*key, std::move(g));
            }
        }
        auto map = GoodsMap::restore(std::move(entries), *hashSize, *version);
        // The checks in the loop cannot see a repeat: the same key with the same good passes them
        // twice, and only the restore notices.
        if (!map) return broken("goodsAll holds a key twice");
        return map;
    }

    // There are three outcomes: a good; nullptr with isNull set, for a selection written as null;
    // and nullptr with isNull clear and a reason in error_, for a broken one.
    GoodPtr selected(const nrbf::ClassObject& root, std::string_view name, std::string_view listName,
                     Good::Type kind, bool& isNull) {
        const nrbf::Value* v = root.member(name);
        isNull = v && std::holds_alternative<nrbf::Null>(*v);
        if (!v) {
            broken(fmt::format("the record has no {}", name));
            return nullptr;
        }
        if (isNull) return nullptr;
        GoodPtr g = good(*v, std::string(name));
        if (!g) return nullptr;
        const auto inList = byId_.find(g->id);
        // Rejects a good of the wrong kind even if it is listed, such as a Tabak good in
        // selectedSimit, and then requires the very object from the list unless that list was
        // null.
        if (g->type != kind || (!listIsNull(kind) && (inList == byId_.end() || inList->second != g))) {
            broken(fmt::format("{} (id {}) is not an entry of {}", name, g->id, listName));
            return nullptr;
        }
        return g;
    }

    const nrbf::Graph& g_;
    std::unordered_map<std::uint32_t, GoodPtr> goods_;  // graph object -> good
    std::unordered_map<std::int32_t, GoodPtr> byId_;    // the goods of both lists
    std::string error_;
    NullMembers nulls_;
};

// The id, kind and flags of a good object whose members all read.
std::optional<Salvage::Good> salvageGood(const nrbf::Graph& g, const nrbf::ClassObject& c) {
    // Makes the same member checks as Decoder::good but records no reason, as a good that fails is
    // simply left out. Price and strings must read to show that the object is whole, though they
    // are not kept in the result.
    if (c.info->name != schema::kGood) return std::nullopt;
    const nrbf::Value* typeValue = c.member("type");
    const auto* type = typeValue ? g.classAt(*typeValue) : nullptr;
    const auto* raw = type && type->info->name == schema::kGoodType ? memberAs<std::int32_t>(*type, "value__") : nullptr;
    const auto* id = memberAs<std::int32_t>(c, "id");
    const auto* price = memberAs<std::int32_t>(c, "price");
    const auto* isSelected = memberAs<bool>(c, "isSelected");
    const auto* isAvailable = memberAs<bool>(c, "isAvailable");
    const auto* isBought = memberAs<bool>(c, "isBought");
    const nrbf::Value* image = c.member("imageName");
    const nrbf::Value* templ = c.member("templatePath");
    if (!raw || (*raw != 0 && *raw != 1) || !id || !price || !isSelected || !isAvailable || !isBought || !image ||
        !templ || !g.stringAt(*image) || !g.stringAt(*templ)) {
        return std::nullopt;
    }
    return Salvage::Good{*id, static_cast<Good::Type>(*raw), *isSelected, *isAvailable, *isBought};
}

// Whatever the graph still tells of a root whose scores read: the version,
// every good that read whole (wherever it stands), the selections' ids.
Salvage salvage(const nrbf::Graph& g, const nrbf::ClassObject& root, const Scores& scores) {
    Salvage out;
    out.scores = scores;
    // versionRead stays false for a missing member or one of another type, so a version that was
    // null can be told from one that could not be read.
    if (const nrbf::Value* v = root.member("currentVersion")) {
        if (const auto* s = g.stringAt(*v)) {
            out.versionRead = true;
            out.currentVersion = s->text;
        } else if (std::holds_alternative<nrbf::Null>(*v)) {
            out.versionRead = true;
        }
    }
    // Goes through every object in the graph instead of following the lists or the map, since
    // those may be the broken part. A good that nothing refers to any longer is found too.
    for (std::uint32_t i = 0; i < g.size(); ++i) {
        const auto* c = std::get_if<nrbf::ClassObject>(&g[nrbf::Ref{i}].body);
        if (!c) continue;
        const auto good = salvageGood(g, *c);
        if (!good) continue;
        // Graph order decides between two goods with one id: if the object at index 7 says 101 is
        // bought and the one at index 12 says it is not, the bought one stays.
        const bool known = std::any_of(out.goods.begin(), out.goods.end(),
                                       [&](const Salvage::Good& k) { return k.id == good->id; });
        if (!known) out.goods.push_back(*good);
    }
    // Each selection is read on its own and yields only an id, so a broken selection stays empty
    // without affecting the goods gathered above.
    auto selection = [&](std::string_view name) -> std::optional<std::int32_t> {
        const nrbf::Value* v = root.member(name);
        const auto* c = v ? g.classAt(*v) : nullptr;
        const auto good = c ? salvageGood(g, *c) : std::nullopt;
        return good ? std::optional<std::int32_t>(good->id) : std::nullopt;
    };
    out.selectedSimit = selection("selectedSimit");
    out.selectedPlate = selection("selectedPlate");
    return out;
}

// The root record and its three scores, or the reason there are none.
const nrbf::ClassObject* progressRoot(const nrbf::Graph& g, std::string& error) {
    // A partial graph may have no root at all, so this is tested before the reference is followed.
    // A failure leaves its reason in error and returns nullptr.
    if (!g.root) {
        error = "the root object was not read";
        return nullptr;
    }
    const auto* root = g.classAt(*g.root);
    if (!root || root->info->name != schema::kRoot) {
        error = "the root object is " + describeObject(g, *g.root) + ", not " + std::string(schema::kRoot);
        return nullptr;
    }
    return root;
}

std::optional<Scores> scoresOf(const nrbf::ClassObject& root) {
    const auto* last = memberAs<std::int32_t>(root, "scoreLast");
    const auto* best = memberAs<std::int32_t>(root, "scoreBest");
    const auto* total = memberAs<std::int32_t>(root, "scoreTotal");
    // All three scores or none: a record missing one is not given a zero in its place, and without
    // scores nothing is salvaged.
    if (!last || !best || !total) return std::nullopt;
    return Scores{*last, *best, *total};
}

// A graph that does not read whole: the scores and goods that its readable part holds.
Decoded decodeCut(std::span<const std::uint8_t> bytes, std::string wholeError) {
    // The status starts as Unreadable, so the early return below needs no assignment. The reason
    // reported is the one from the full read; the one from progressRoot is dropped.
    Decoded out;
    out.error = "not a readable object graph: " + wholeError;
    const nrbf::Partial partial = nrbf::readPartial(bytes);
    std::string why;
    const auto* root = progressRoot(partial.graph, why);
    const auto scores = root ? scoresOf(*root) : std::nullopt;
    if (!scores) return out;
    // Always GoodsBroken, even if every good happens to read, because the graph as a whole did
    // not; the caller gets a salvage and no record.
    out.status = Status::GoodsBroken;
    out.scores = scores;
    out.salvage = salvage(partial.graph, *root, *scores);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode(const GameProgressData& data) {
    // A new Encoder for each call, so no reference from an earlier graph can be reused. On failure
    // the result is empty, which Save takes as a sign to leave the file alone.
    auto bytes = nrbf::write(Encoder().build(data));
    if (!bytes) {
        simit::log::error("cannot encode the progress record: {}", bytes.message());
        return {};
    }
    return std::move(bytes).value();
}

Decoded decode(std::span<const std::uint8_t> bytes) {
    auto doc = nrbf::read(bytes);
    // The partial reader is tried only after the strict one has failed, so a whole graph always
    // gets the full checks.
    if (!doc) return decodeCut(bytes, doc.message());
    Decoded out;
    out.graphEnd = doc->graphEnd;
    const nrbf::Graph& g = doc->graph;
    const auto* root = progressRoot(g, out.error);
    if (!root) return out;
    // Taken before the goods are looked at, so that any failure from here on can still hand the
    // scores to the caller.
    out.scores = scoresOf(*root);
    if (!out.scores) {
        out.error = "the record lacks an Int32 scoreLast, scoreBest or scoreTotal";
        return out;
    }

    Decoder decoder(g);
    out.record = decoder.record(*root, *out.scores);
    if (!out.record) {
        out.status = Status::GoodsBroken;
        out.error = decoder.error();
        // Works from the graph, not from what the decoder had built, so goods standing after the
        // point of failure are found as well.
        out.salvage = salvage(g, *root, *out.scores);
        return out;
    }
    out.nulls = decoder.nulls();
    // Both record and salvage are filled in this case, so a caller can use the record with its
    // empty members or rebuild the goods from the salvage.
    if (out.nulls.any()) {
        out.status = Status::NullMembers;
        out.error = "some of its lists, map or selections are null";
        out.salvage = salvage(g, *root, *out.scores);
        return out;
    }
    out.status = Status::Ok;
    return out;
}

}  // namespace progress_codec

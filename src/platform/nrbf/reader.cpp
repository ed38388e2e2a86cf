/*
 * Decodes a byte stream into a Graph in one forward pass, followed by a pass that fills in
 * references and one that looks for loops. Objects are appended to the graph as they are met; a
 * reference is kept as a null plus a Fixup, because its target may come later in the stream.
 * Strict reading gives either a complete, loop-free graph or an error, while partial reading keeps
 * what was gathered before the first failure. The helpers return false once fail has stored the
 * message, and callers pass that false straight up.
 */
#include "platform/nrbf/reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/wire.h"

namespace simit::nrbf {

namespace {

using wire::Record;

// Deeper than any graph this program writes (a struct inside an array is two
// levels) and shallow enough that hostile nesting cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// Runs its action when it goes out of scope, however the scope is left.
struct Commit {
    // Locals are destroyed in reverse order of declaration, so a Commit must be declared after the
    // variables its action uses, or the action would touch dead objects.
    std::function<void()> action;
    ~Commit() { action(); }
};

std::string_view kindName(BinaryType kind) {
    switch (kind) {
        case BinaryType::Primitive: return "Primitive";
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return "SystemClass";
        case BinaryType::Class: return "Class";
        case BinaryType::ObjectArray: return "ObjectArray";
        case BinaryType::StringArray: return "StringArray";
        case BinaryType::PrimitiveArray: return "PrimitiveArray";
    }
    return "?";
}

// Holds the state of one decode. run and runPartial move graph_ out and nothing resets the maps or
// pos_, so an instance serves a single call. The bytes are not owned and must stay valid during
// that call.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    Result<Document> run() {
        // The order matters: resolve needs the ids of the whole stream, and checkLoops sees
        // references only once resolve has replaced the null placeholders. The short-circuit stops
        // at the first stage that fails.
        if (!readHeader() || !readRecords() || !resolve() || !checkLoops()) return Error{ErrorCode::Malformed, error_};
        // pos_ stands just past the MessageEnd byte here; bytes after that are neither read nor
        // rejected.
        return Document{std::move(graph_), pos_};
    }

    // Without a valid header the result has an error and no objects. Otherwise the later stages
    // run even when readRecords stopped early. A reference or root whose target is absent stays
    // empty without an error of its own.
    Partial runPartial() {
        Partial out;
        if (!readHeader()) {
            out.error = error_;
            return out;
        }
        const bool whole = readRecords();
        resolveWhatIsDefined();
        // A loop leaves the objects in the graph but takes away the root, so a walk from the root
        // cannot run in circles.
        if (!checkLoops()) graph_.root.reset();
        if (!whole || !error_.empty()) out.error = error_;
        out.graph = std::move(graph_);
        return out;
    }

private:
    // What a record in a value position turned out to be.
    enum class Got { Value, Reference, Nulls };

    // A reference waiting for its target: once the records are read, the id is looked up in byId_
    // and the resulting Ref goes into that slot of that object. The last field is the offset of
    // the MemberReference record, for the error message.
    struct Fixup {
        std::uint32_t object;
        std::uint32_t slot;  // member index, or item index for an array
        std::int32_t id;
        std::size_t at;
    };

    // ------------------------------------------------------------ bytes

    bool fail(std::size_t at, std::string message) {
        // Keeps the first message, which is closest to the cause; later failures on the way out do
        // not overwrite it.
        if (error_.empty()) error_ = fmt::format("byte {}: {}", at, message);
        return false;
    }
    std::size_t remaining() const { return in_.size() - pos_; }
    bool truncated(std::string_view what) {
        return fail(pos_, fmt::format("the file ends inside {} (truncated)", what));
    }

    bool u8(std::uint8_t& v, std::string_view what) {
        if (remaining() < 1) return truncated(what);
        v = in_[pos_++];
        return true;
    }
    bool i32(std::int32_t& v, std::string_view what) {
        if (remaining() < 4) return truncated(what);
        // Little-endian, put together unsigned so that shifting a byte into the top bit is well
        // defined: FE FF FF FF gives 0xFFFFFFFE, which becomes -2.
        const std::uint32_t u = std::uint32_t(in_[pos_]) | std::uint32_t(in_[pos_ + 1]) << 8 |
                                std::uint32_t(in_[pos_ + 2]) << 16 | std::uint32_t(in_[pos_ + 3]) << 24;
        v = static_cast<std::int32_t>(u);
        pos_ += 4;
        return true;
    }
    // LengthPrefixedString: a 7-bit encoded byte count (1 to 5 bytes), then UTF-8.
    bool text(std::string& out, std::string_view what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!u8(b, what)) return false;
            // The fifth byte supplies bits 28 to 30, so it may be at most 0x07. That also rules
            // out its continuation bit, which bounds the loop at five bytes.
            if (i == 4 && b > 0x07) return fail(at, fmt::format("the length of {} does not fit in 31 bits", what));
            // Low groups come first: AC 02 gives 0x2c = 44, then 2 << 7 = 256, together 300.
            length |= std::uint32_t(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checked before assign, so a large claimed length can neither read past the input nor
        // cause a big allocation.
        if (length > remaining()) {
            return fail(at, fmt::format("{} claims {} bytes but only {} remain (truncated)", what, length, remaining()));
        }
        out.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        if (!wire::isUtf8(out)) return fail(at, fmt::format("{} is not valid UTF-8", what));
        return true;
    }

    // ------------------------------------------------------------ records

    bool readHeader() {
        std::uint8_t type = 0;
        if (!u8(type, "the SerializationHeader")) return false;
        if (type != std::uint8_t(Record::SerializedStreamHeader)) {
            return fail(0, fmt::format("not an MS-NRBF stream: it starts with 0x{:02x}, not a SerializationHeader",
                                       type));
        }
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!i32(rootId_, "the SerializationHeader") || !i32(headerId, "the SerializationHeader") ||
            !i32(major, "the SerializationHeader") || !i32(minor, "the SerializationHeader")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return fail(0, fmt::format("format version {}.{} is not MS-NRBF 1.0", major, minor));
        }
        if (rootId_ == 0) return fail(0, "the header names no root object (RootId 0)");
        return true;
    }

    // Runs until MessageEnd; running out of bytes before it is an error, even between complete
    // records. Objects nested in members or array elements are consumed inside readClass and
    // readArray, so this loop sees just the outermost ones.
    bool readRecords() {
        for (;;) {
            const std::size_t at = pos_;
            if (remaining() == 0) return fail(at, "the file ends before the MessageEnd record (truncated)");
            const std::uint8_t type = in_[pos_++];
            Ref ignored;
            switch (static_cast<Record>(type)) {
                case Record::MessageEnd: return true;
                case Record::BinaryLibrary:
                    if (!readLibrary(at)) return false;
                    break;
                case Record::ClassWithId:
                case Record::SystemClassWithMembersAndTypes:
                case Record::ClassWithMembersAndTypes:
                    if (!readClass(type, at, 0, false, ignored)) return false;
                    break;
                case Record::BinaryArray:
                    if (!readArray(at, ignored)) return false;
                    break;
                case Record::BinaryObjectString:
                    if (!readString(at, ignored)) return false;
                    break;
                default: return unexpected(type, at, "at the top level of the graph");
            }
        }
    }

    bool unexpected(std::uint8_t type, std::size_t at, std::string_view where) {
        switch (static_cast<Record>(type)) {
            case Record::SystemClassWithMembers:
            case Record::ClassWithMembers:
            case Record::MemberPrimitiveTyped:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString:
            case Record::MethodCall:
            case Record::MethodReturn:
                return fail(at, fmt::format("record {} (0x{:02x}) is not carried by this reader",
                                            wire::recordName(type), type));
            default: break;
        }
        // Depends on the exact text wire::recordName gives for unknown bytes; change both
        // together.
        if (wire::recordName(type) == "not a record type") {
            return fail(at, fmt::format("0x{:02x} is not an MS-NRBF record type", type));
        }
        return fail(at, fmt::format("record {} cannot stand {}", wire::recordName(type), where));
    }

    // Links a file id to its graph index. The object is already in the graph by then, so on a
    // duplicate the second object stays there while the id keeps pointing to the first, which a
    // partial read can show.
    bool define(std::int32_t id, std::size_t at, Ref ref) {
        if (id == 0) return fail(at, "object id 0 is not allowed");
        if (!byId_.emplace(id, ref.index).second) return fail(at, fmt::format("object id #{} is defined twice", id));
        return true;
    }

    bool readLibrary(std::size_t at) {
        std::int32_t id = 0;
        std::string name;
        if (!i32(id, "a BinaryLibrary") || !text(name, "a library name")) return false;
        if (!libraries_.emplace(id, std::move(name)).second) {
            return fail(at, fmt::format("library id {} is defined twice", id));
        }
        return true;
    }

    // Libraries must be defined before use, unlike objects, so the name is copied out at once and
    // needs no fixup.
    bool library(std::int32_t id, std::size_t at, std::string& out) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            return fail(at, fmt::format("library #{} is named before any BinaryLibrary defines it", id));
        }
        out = it->second;
        return true;
    }

    bool readString(std::size_t at, Ref& out) {
        std::int32_t id = 0;
        std::string value;
        if (!i32(id, "a BinaryObjectString") || !text(value, "a string value")) return false;
        out = graph_.add(Object{id, StringObject{std::move(value)}});
        return define(id, at, out);
    }

    // The additional information that follows the BinaryTypeEnum bytes.
    bool readTypeInfo(BinaryType kind, TypeRef& type, std::size_t at) {
        type.kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::uint8_t p = 0;
                if (!u8(p, "a primitive type")) return false;
                if (p != std::uint8_t(PrimitiveType::Int32) && p != std::uint8_t(PrimitiveType::Boolean)) {
                    return fail(at, fmt::format("primitive type {} is not carried (only Int32 and Boolean)", p));
                }
                type.primitive = static_cast<PrimitiveType>(p);
                return true;
            }
            case BinaryType::SystemClass: return text(type.className, "a system class name");
            case BinaryType::Class: {
                std::int32_t lib = 0;
                return text(type.className, "a class name") && i32(lib, "a library id") &&
                       library(lib, at, type.library);
            }
            default: return true;
        }
    }

    // The layout goes by column: all names, then all type bytes, then the extra type information
    // of the members that have any, then the library id for a class with a library. The loops must
    // stay separate and in this order.
    bool readMetadata(std::uint8_t type, std::size_t at, ClassInfo& info) {
        std::int32_t count = 0;
        if (!text(info.name, "a class name") || !i32(count, "a member count")) return false;
        // Each member costs at least its name's length byte and its type byte.
        if (count < 0 || std::size_t(count) > remaining() / 2) {
            return fail(at, fmt::format("class {} claims {} members, more than the {} remaining bytes can hold",
                                        info.name, count, remaining()));
        }
        info.members.resize(std::size_t(count));
        for (auto& m : info.members) {
            if (!text(m.name, "a member name")) return false;
        }
        std::vector<std::uint8_t> kinds(info.members.size());
        for (auto& k : kinds) {
            if (!u8(k, "the member types")) return false;
            if (k > std::uint8_t(BinaryType::PrimitiveArray)) {
                return fail(at, fmt::format("class {} has a member of unknown binary type {}", info.name, k));
            }
        }
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (!readTypeInfo(static_cast<BinaryType>(kinds[i]), info.members[i].type, at)) return false;
        }
        // Members are looked up by name, so a name may stand only once.
        std::vector<std::string_view> names;
        // The views point into info.members, so that vector must not change while names is in use.
        // Sorting brings equal names together, where adjacent_find sees them.
        names.reserve(info.members.size());
        for (const auto& m : info.members) names.push_back(m.name);
        std::sort(names.begin(), names.end());
        if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
            return fail(at, fmt::format("class {} names member {} twice", info.name, *twice));
        }
        if (type == std::uint8_t(Record::ClassWithMembersAndTypes)) {
            std::int32_t lib = 0;
            if (!i32(lib, "a library id") || !library(lib, at, info.library)) return false;
        }
        return true;
    }

    // Reads one object whose type byte, at offset at, is already consumed. The class comes from
    // the record's own metadata or, for ClassWithId, from an earlier object's. Objects nested in
    // its members recurse through readValueRecord.
    bool readClass(std::uint8_t type, std::size_t at, int depth, bool inPlace, Ref& out) {
        // The top level is depth 0, so 32 levels of nesting below it pass and the 33rd is refused.
        if (depth > kMaxDepth) return fail(at, fmt::format("objects are nested more than {} deep", kMaxDepth));
        std::int32_t id = 0;
        std::shared_ptr<const ClassInfo> info;
        if (!i32(id, "a class record")) return false;
        if (type == std::uint8_t(Record::ClassWithId)) {
            std::int32_t metadataId = 0;
            if (!i32(metadataId, "a ClassWithId record")) return false;
            const auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) {
                return fail(at, fmt::format("object #{} takes its class from #{}, which no earlier class record "
                                            "defines",
                                            id, metadataId));
            }
            info = it->second;
        } else {
            auto own = std::make_shared<ClassInfo>();
            if (!readMetadata(type, at, *own)) return false;
            info = std::move(own);
        }
        // Added before its values are read, so an outer object gets a lower index than the objects
        // nested in it, and a partial read keeps it even if its values break off.
        out = graph_.add(Object{id, ClassObject{info, {}, inPlace}});
        if (!define(id, at, out)) return false;
        // Registered before the values too, so a nested object may take its class from the one
        // around it. A ClassWithId object is not registered: a later record must name the object
        // that carried the metadata.
        if (type != std::uint8_t(Record::ClassWithId)) metadata_.emplace(id, info);

        // Every member value costs at least one byte.
        if (info->members.size() > remaining()) {
            return truncated(fmt::format("object #{} of class {}", id, info->name));
        }
        // Gathered in a local, because nested objects are added to graph_ meanwhile and can move
        // its storage; a reference into the object taken here would go stale.
        std::vector<Value> values;
        values.reserve(info->members.size());
        // The values read so far stay with the object even when reading stops
        // inside it, so that a partial read keeps them.
        const Commit commit{[&] { std::get<ClassObject>(graph_[out].body).values = std::move(values); }};
        for (std::uint32_t i = 0; i < info->members.size(); ++i) {
            const TypeRef& t = info->members[i].type;
            Value v = Null{};
            if (t.kind == BinaryType::Primitive) {
                if (!readPrimitive(t.primitive, v)) return false;
            } else {
                std::int32_t refId = 0, nulls = 0;
                Got got = Got::Value;
                if (!readValueRecord(depth, false, v, refId, nulls, got)) return false;
                // The reference took one type byte and a four-byte id, so pos_ - 5 is the offset
                // where its record starts.
                if (got == Got::Reference) fixups_.push_back({out.index, i, refId, pos_ - 5});
            }
            values.push_back(v);
        }
        return true;
    }

    bool readPrimitive(PrimitiveType p, Value& v) {
        if (p == PrimitiveType::Int32) {
            std::int32_t n = 0;
            if (!i32(n, "an Int32 member")) return false;
            v = n;
            return true;
        }
        std::uint8_t b = 0;
        if (!u8(b, "a Boolean member")) return false;
        v = b != 0;  // as the platform's own reader: any non-zero byte is true
        return true;
    }

    // A record standing where a member value or an array element belongs.
    bool readValueRecord(int depth, bool inArray, Value& v, std::int32_t& refId, std::int32_t& nulls, Got& got) {
        // Loops because BinaryLibrary records may come before the value; those are stored and
        // passed over. On success got tells the caller which output counts: v, refId or nulls.
        for (;;) {
            const std::size_t at = pos_;
            std::uint8_t type = 0;
            if (!u8(type, "an object's values")) return false;
            got = Got::Value;
            switch (static_cast<Record>(type)) {
                case Record::BinaryLibrary:
                    if (!readLibrary(at)) return false;
                    continue;
                case Record::ObjectNull: v = Null{}; return true;
                case Record::MemberReference:
                    if (!i32(refId, "a MemberReference")) return false;
                    if (refId == 0) return fail(at, "a MemberReference to object id 0");
                    got = Got::Reference;
                    v = Null{};
                    return true;
                case Record::BinaryObjectString: {
                    Ref s;
                    if (!readString(at, s)) return false;
                    v = s;
                    return true;
                }
                case Record::ClassWithId:
                case Record::SystemClassWithMembersAndTypes:
                case Record::ClassWithMembersAndTypes: {
                    Ref c;
                    if (!readClass(type, at, depth + 1, true, c)) return false;
                    v = c;
                    return true;
                }
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple: {
                    if (!inArray) return fail(at, "a run of nulls stands where one member value belongs");
                    if (type == std::uint8_t(Record::ObjectNullMultiple256)) {
                        std::uint8_t n = 0;
                        if (!u8(n, "an ObjectNullMultiple256")) return false;
                        nulls = n;
                    } else if (!i32(nulls, "an ObjectNullMultiple")) {
                        return false;
                    }
                    // A run of zero would not advance readArray's index, and a negative one would
                    // move it backwards.
                    if (nulls < 1) return fail(at, fmt::format("a run of {} nulls", nulls));
                    got = Got::Nulls;
                    return true;
                }
                case Record::MessageEnd: return fail(at, "the graph ends in the middle of an object");
                default: return unexpected(type, at, inArray ? "as an array element" : "as a member value");
            }
        }
    }

    // Reads the array's header, then elements until the index reaches length. With length 5 and
    // the records string, run of 3 nulls, reference, i goes 0, 1, 4, 5 and items holds the indices
    // 0 and 4. Null elements are not stored, so a large length costs no memory by itself.
    bool readArray(std::size_t at, Ref& out) {
        std::int32_t id = 0, rank = 0, length = 0;
        std::uint8_t shape = 0, kind = 0;
        if (!i32(id, "a BinaryArray") || !u8(shape, "a BinaryArray") || !i32(rank, "a BinaryArray")) return false;
        if (shape != wire::kArraySingle || rank != 1) {
            return fail(at, fmt::format("array #{} has shape {} and rank {}; only single-dimension arrays are "
                                        "carried",
                                        id, shape, rank));
        }
        if (!i32(length, "a BinaryArray") || !u8(kind, "a BinaryArray")) return false;
        if (length < 0) return fail(at, fmt::format("array #{} has negative length {}", id, length));
        if (kind > std::uint8_t(BinaryType::PrimitiveArray)) {
            return fail(at, fmt::format("array #{} has elements of unknown binary type {}", id, kind));
        }
        const auto elementKind = static_cast<BinaryType>(kind);
        if (elementKind != BinaryType::Class && elementKind != BinaryType::SystemClass &&
            elementKind != BinaryType::String && elementKind != BinaryType::Object) {
            return fail(at, fmt::format("array #{} holds {} elements, which this reader does not carry", id,
                                        kindName(elementKind)));
        }
        ArrayObject array;
        array.length = length;
        if (!readTypeInfo(elementKind, array.element, at)) return false;
        out = graph_.add(Object{id, std::move(array)});
        if (!define(id, at, out)) return false;

        std::vector<std::pair<std::int32_t, Value>> items;
        const Commit commit{[&] { std::get<ArrayObject>(graph_[out].body).items = std::move(items); }};
        std::int32_t i = 0;
        while (i < length) {
            Value v = Null{};
            std::int32_t refId = 0, nulls = 0;
            Got got = Got::Value;
            // Depth starts at 0 because an array is accepted at the top level only, so no objects
            // surround it.
            if (!readValueRecord(0, true, v, refId, nulls, got)) return false;
            if (got == Got::Nulls) {
                // Compared with what is left instead of adding to i first, which could overflow
                // the int32.
                if (nulls > length - i) {
                    return fail(pos_, fmt::format("a run of {} nulls passes the end of array #{} (at {} of {})",
                                                  nulls, id, i, length));
                }
                i += nulls;
                continue;
            }
            if (got == Got::Reference) {
                // The slot is the position in items, not the array index: with entries at 0 and 4,
                // index 4 has slot 1. The entry is stored although it is null for now, so that
                // there is a slot to fill.
                fixups_.push_back({out.index, std::uint32_t(items.size()), refId, pos_ - 5});
                items.emplace_back(i, Null{});
            } else if (!std::holds_alternative<Null>(v)) {
                items.emplace_back(i, v);
            }
            // The index only rises, which keeps items sorted as ArrayObject::at requires.
            ++i;
        }
        return true;
    }

    // ------------------------------------------------------------ after the last record

    bool resolve() {
        for (const Fixup& f : fixups_) {
            const auto it = byId_.find(f.id);
            if (it == byId_.end()) {
                return fail(f.at, fmt::format("a reference to object #{}, which the file never defines", f.id));
            }
            Object& o = graph_[Ref{f.object}];
            if (auto* c = std::get_if<ClassObject>(&o.body)) {
                // The slot exists: resolve runs after readRecords succeeded, so the object has its
                // full list of values.
                c->values[f.slot] = Ref{it->second};
            } else {
                std::get<ArrayObject>(o.body).items[f.slot].second = Ref{it->second};
            }
        }
        const auto root = byId_.find(rootId_);
        if (root == byId_.end()) {
            return fail(0, fmt::format("the header names root object #{}, which the file never defines", rootId_));
        }
        graph_.root = Ref{root->second};
        return true;
    }

    // The references whose targets were read; the others stay null.
    void resolveWhatIsDefined() {
        for (const Fixup& f : fixups_) {
            const auto it = byId_.find(f.id);
            if (it == byId_.end()) continue;
            Object& o = graph_[Ref{f.object}];
            if (auto* c = std::get_if<ClassObject>(&o.body)) {
                if (f.slot < c->values.size()) c->values[f.slot] = Ref{it->second};
            } else if (auto& items = std::get<ArrayObject>(o.body).items; f.slot < items.size()) {
                items[f.slot].second = Ref{it->second};
            }
        }
        if (const auto root = byId_.find(rootId_); root != byId_.end()) graph_.root = Ref{root->second};
    }

    // Depth-first walk over every object; an edge back to an object still on
    // the path closes a loop.
    bool checkLoops() {
        // OnPath marks objects on the current path, Done those whose slots are all followed.
        // Meeting a Done object is sharing, not a loop, so two members may hold the same Ref. For
        // A -> B -> A, both are OnPath when B's edge finds A again, and the check fails.
        enum : std::uint8_t { Unseen, OnPath, Done };
        std::vector<std::uint8_t> state(graph_.size(), Unseen);
        // An explicit stack, since a chain of references can be as long as the graph has objects;
        // kMaxDepth limits in-place nesting only.
        std::vector<std::pair<std::uint32_t, std::size_t>> path;  // object, next edge to follow
        // Gives the target of slot k, or nothing when that slot holds no reference. The flag more
        // tells the two empty results apart: false means the slots are used up, as it is at once
        // for a string.
        auto edge = [&](std::uint32_t object, std::size_t k, bool& more) -> std::optional<std::uint32_t> {
            const Object& o = graph_[Ref{object}];
            const Value* v = nullptr;
            if (const auto* c = std::get_if<ClassObject>(&o.body)) {
                more = k < c->values.size();
                if (more) v = &c->values[k];
            } else if (const auto* a = std::get_if<ArrayObject>(&o.body)) {
                more = k < a->items.size();
                if (more) v = &a->items[k].second;
            } else {
                more = false;
            }
            if (v) {
                if (const Ref* r = std::get_if<Ref>(v)) return r->index;
            }
            return std::nullopt;
        };
        // Starts from each object, not just the root, so a loop the root does not reach is found
        // too.
        for (std::uint32_t start = 0; start < graph_.size(); ++start) {
            if (state[start] != Unseen) continue;
            state[start] = OnPath;
            path.emplace_back(start, 0);
            while (!path.empty()) {
                // Both names refer into path.back(), so they must not be used after pop_back or
                // emplace_back.
                auto& [object, k] = path.back();
                bool more = false;
                const auto next = edge(object, k++, more);
                if (!more) {
                    state[object] = Done;
                    path.pop_back();
                    continue;
                }
                if (!next) continue;
                if (state[*next] == OnPath) {
                    return fail(0, fmt::format("a loop of references runs through object #{}",
                                               graph_[Ref{*next}].id));
                }
                if (state[*next] == Unseen) {
                    state[*next] = OnPath;
                    path.emplace_back(*next, 0);
                }
            }
        }
        return true;
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::string error_;
    std::int32_t rootId_ = 0;
    Graph graph_;
    std::unordered_map<std::int32_t, std::uint32_t> byId_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record carried the metadata, not by class name.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<Fixup> fixups_;
};

}  // namespace

// All or nothing: a failure at any stage gives a Malformed error and the graph is dropped.
Result<Document> read(std::span<const std::uint8_t> bytes) { return Reader(bytes).run(); }

// An error can come together with a usable graph, so look at both fields of the result.
Partial readPartial(std::span<const std::uint8_t> bytes) { return Reader(bytes).runPartial(); }

}  // namespace simit::nrbf

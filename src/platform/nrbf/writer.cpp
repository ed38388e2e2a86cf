/*
 * Serializes an object graph by draining a queue that starts with the root and grows as references
 * are met. run() writes the header, then each queued object through writeQueued(), which leads to
 * writeClass() or writeArray(); both pass reference values to reference(), which writes in place
 * or queues. Output, ids, known libraries and known class metadata are shared state, so the order
 * of calls decides both the numbering and the bytes. The first failure is kept in error_ and turns
 * the whole result into an error.
 */
#include "platform/nrbf/writer.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/nrbf/wire.h"

namespace simit::nrbf {

namespace {

using wire::Record;

// Bounds the recursion between writeClass() and reference(), which only value types cause because
// other objects are queued. A queued object starts at depth 0, so up to 32 value types may nest
// below it.
constexpr int kMaxDepth = 32;

class Writer {
public:
    explicit Writer(const Graph& graph) : g_(graph), ids_(graph.size(), 0) {}

    Result<std::vector<std::uint8_t>> run() {
        if (!g_.root || !g_.contains(*g_.root)) return Error{ErrorCode::Invalid, "the graph has no root object"};
        bool isNew = false;
        // The header holds the root's id, so the root is numbered before anything is written; the
        // counter starts at 1, which makes that id 1.
        const std::int32_t rootId = lookup(*g_.root, isNew);
        u8(Record::SerializedStreamHeader);
        i32(rootId);
        i32(-1);  // HeaderId
        i32(1);   // MajorVersion
        i32(0);   // MinorVersion
        queue_.push_back(*g_.root);
        // Indexed on purpose: writing an object may append to queue_ and move its storage, which
        // would invalidate iterators.
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            if (!writeQueued(queue_[next])) return Error{ErrorCode::Invalid, error_};
        }
        u8(Record::MessageEnd);
        // Running out of ids is recorded by nextNumber() without stopping the write, so error_ has
        // to be looked at once more here.
        if (!error_.empty()) return Error{ErrorCode::Invalid, error_};
        return std::move(out_);
    }

private:
    // The record that first carried a class name's metadata, and the description it was written
    // from, which stays in the graph.
    struct Seen {
        std::int32_t id;
        const ClassInfo* info;
    };

    // ------------------------------------------------------------ bytes

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u8(Record r) { out_.push_back(static_cast<std::uint8_t>(r)); }
    // Little-endian whatever the host's byte order: -2 goes out as fe ff ff ff.
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        out_.insert(out_.end(), {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)});
    }
    // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first.
    void text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The high bit marks that more groups follow. A length of 300 gives ac, then 300 >> 7 = 2
        // gives 02.
        while (n >= 0x80) {
            u8(std::uint8_t(n | 0x80));
            n >>= 7;
        }
        u8(std::uint8_t(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Keeps only the first message, since later ones may just follow from it, and returns false so
    // that callers can return the call itself.
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // ------------------------------------------------------------ ids

    std::int32_t nextNumber() {
        // Stops short of the increment that would overflow a signed integer. The number returned
        // is then only a filler, as the recorded error discards the output.
        if (counter_ == std::numeric_limits<std::int32_t>::max()) {
            fail("the graph needs more object ids than 32 bits hold");
            return counter_;
        }
        return counter_++;
    }

    // The id of a reference object, advancing the counter as the platform's
    // writer does: every lookup takes a number, unless it asks for the very
    // object asked for just before; a known object keeps its id.
    std::int32_t lookup(Ref ref, bool& isNew) {
        isNew = false;
        // With a fresh counter, looking up A, A, B, A gives ids 1, 1, 2, 1: the second A takes no
        // number, but the last one uses up 3, so the next new object gets 4.
        if (havePrevious_ && previous_ == ref) return ids_[ref.index];
        const std::int32_t number = nextNumber();
        if (ids_[ref.index] == 0) {
            ids_[ref.index] = number;
            isNew = true;
        }
        previous_ = ref;
        havePrevious_ = true;
        return ids_[ref.index];
    }

    // Writes the BinaryLibrary record at once on first use, so it must be called before the first
    // byte of the record that needs the id.
    std::int32_t library(const std::string& name) {
        const auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const std::int32_t id = nextNumber();
        havePrevious_ = false;  // the library's name was the object looked up last
        libraries_.emplace(name, id);
        u8(Record::BinaryLibrary);
        i32(id);
        text(name);
        return id;
    }

    // ------------------------------------------------------------ records

    bool writeQueued(Ref ref) {
        const Object& o = g_[ref];
        const std::int32_t id = ids_[ref.index];
        if (const auto* c = std::get_if<ClassObject>(&o.body)) return writeClass(*c, id, 0);
        if (const auto* a = std::get_if<ArrayObject>(&o.body)) return writeArray(*a, id);
        u8(Record::BinaryObjectString);
        i32(id);
        text(std::get<StringObject>(o.body).text);
        return true;
    }

    // The extra data a type needs after its kind byte; kinds such as String and Object have none.
    void typeInfo(const TypeRef& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: u8(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: text(t.className); break;
            case BinaryType::Class:
                text(t.className);
                // at() throws for an unknown name, so library() must already have run for this
                // type.
                i32(libraries_.at(t.library));
                break;
            default: break;
        }
    }

    // Writes the class record followed by its member values. The id is negative for a value type
    // written in place, and depth counts how many of those enclose this one.
    bool writeClass(const ClassObject& c, std::int32_t id, int depth) {
        if (!c.info) return fail(fmt::format("object #{} has no class", id));
        const ClassInfo& info = *c.info;
        if (c.values.size() != info.members.size()) {
            return fail(fmt::format("object #{} of class {} has {} values for {} members", id, info.name,
                                    c.values.size(), info.members.size()));
        }
        // Comes before the class record and also when the metadata is already known. The 0 for a
        // class without a library is never written.
        const std::int32_t libraryId = info.library.empty() ? 0 : library(info.library);
        const auto seen = metadata_.find(info.name);
        // The name alone isn't enough: an object whose class has the same name but other members
        // gets full metadata of its own.
        if (seen != metadata_.end() && seen->second.info->members == info.members) {
            u8(Record::ClassWithId);
            i32(id);
            i32(seen->second.id);
        } else {
            // Any new library among the member types must be announced now, or its record would
            // land in the middle of the class record.
            for (const Member& m : info.members) {
                if (m.type.kind == BinaryType::Class) library(m.type.library);
            }
            u8(info.library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            i32(id);
            text(info.name);
            i32(static_cast<std::int32_t>(info.members.size()));
            // The format wants all names, then all kind bytes, then all extra type data, so the
            // members are walked three times.
            for (const Member& m : info.members) text(m.name);
            for (const Member& m : info.members) u8(static_cast<std::uint8_t>(m.type.kind));
            for (const Member& m : info.members) typeInfo(m.type);
            if (!info.library.empty()) i32(libraryId);
            // The first metadata of a name stays the one later objects point at.
            if (seen == metadata_.end()) metadata_.emplace(info.name, Seen{id, &info});
        }
        // Values follow in member order. Primitives go out as bare bytes with no record type, so a
        // reader depends on the metadata to tell them apart.
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const Member& m = info.members[i];
            if (m.type.kind == BinaryType::Primitive) {
                if (!primitive(m, c.values[i], info)) return false;
            } else if (!reference(m.type, c.values[i], depth, info.name + "." + m.name)) {
                return false;
            }
        }
        return true;
    }

    bool primitive(const Member& m, const Value& v, const ClassInfo& info) {
        if (m.type.primitive == PrimitiveType::Int32) {
            if (const auto* n = std::get_if<std::int32_t>(&v)) {
                i32(*n);
                return true;
            }
        } else if (const auto* b = std::get_if<bool>(&v)) {
            u8(*b ? 1 : 0);
            return true;
        }
        return fail(fmt::format("{}.{} does not hold a value of its primitive type", info.name, m.name));
    }

    // A reference-typed value: null, a string in place, a value type in place,
    // or a MemberReference to an object that is queued when first met.
    bool reference(const TypeRef& type, const Value& v, int depth, const std::string& where) {
        if (std::holds_alternative<Null>(v)) {
            u8(Record::ObjectNull);
            return true;
        }
        const Ref* ref = std::get_if<Ref>(&v);
        if (!ref) return fail(fmt::format("{} is declared {} but holds a primitive", where, type.className));
        if (!g_.contains(*ref)) return fail(fmt::format("{} refers to object {} outside the graph", where, ref->index));
        const Object& o = g_[*ref];
        const bool isString = std::holds_alternative<StringObject>(o.body);
        // An Object member takes strings and other objects alike; String takes only strings, and
        // the remaining kinds take only non-strings.
        if ((type.kind == BinaryType::String) != isString && type.kind != BinaryType::Object) {
            return fail(fmt::format("{} holds {} where its declared type wants {}", where,
                                    isString ? "a string" : "an object", isString ? "an object" : "a string"));
        }
        bool isNew = false;
        if (isString) {
            const std::int32_t id = lookup(*ref, isNew);
            if (isNew) {
                u8(Record::BinaryObjectString);
                i32(id);
                text(std::get<StringObject>(o.body).text);
            } else {
                memberReference(id);
            }
            return true;
        }
        if (const auto* c = std::get_if<ClassObject>(&o.body); c && c->valueType) {
            if (depth >= kMaxDepth) return fail(fmt::format("{}: value types nested too deep (one contains itself?)", where));
            // Takes a number directly instead of through lookup(), so every mention gets a fresh
            // id (counter 7 gives -7) and the object looked up last stays remembered.
            return writeClass(*c, -nextNumber(), depth + 1);
        }
        const std::int32_t id = lookup(*ref, isNew);
        // Queued only when its id is new, so each object is written once and a cycle of references
        // ends in a MemberReference.
        if (isNew) queue_.push_back(*ref);
        memberReference(id);
        return true;
    }

    void memberReference(std::int32_t id) {
        u8(Record::MemberReference);
        i32(id);
    }

    // Picks the shortest record for a run: nothing for 0, a one-byte count up to 255, four bytes
    // above. A run can't exceed the array's length, so the cast keeps its value.
    void nulls(std::int64_t n) {
        if (n == 1) {
            u8(Record::ObjectNull);
        } else if (n >= 2 && n <= 255) {
            u8(Record::ObjectNullMultiple256);
            u8(static_cast<std::uint8_t>(n));
        } else if (n > 255) {
            u8(Record::ObjectNullMultiple);
            i32(static_cast<std::int32_t>(n));
        }
    }

    // Items are sparse and sorted by index, and indexes left out are null. Length 10 with objects
    // at 2 and 5 gives two nulls, an object, two nulls, an object, four nulls.
    bool writeArray(const ArrayObject& a, std::int32_t id) {
        const BinaryType k = a.element.kind;
        if (k != BinaryType::Class && k != BinaryType::SystemClass && k != BinaryType::String &&
            k != BinaryType::Object) {
            return fail(fmt::format("array #{}: only class, system class, string and object elements are written", id));
        }
        if (a.length < 0) return fail(fmt::format("array #{} has negative length", id));
        if (k == BinaryType::Class) library(a.element.library);
        u8(Record::BinaryArray);
        i32(id);
        u8(wire::kArraySingle);
        i32(1);  // rank
        i32(a.length);
        u8(static_cast<std::uint8_t>(k));
        typeInfo(a.element);
        const std::string where = fmt::format("array #{}", id);
        std::int64_t expected = 0, pending = 0;
        for (const auto& [index, value] : a.items) {
            // As `expected` is one past the last index, this catches duplicates and negative
            // indexes as well as wrong order.
            if (index < expected || index >= a.length) {
                return fail(fmt::format("{}: element index {} is out of order or out of range", where, index));
            }
            pending += index - expected;
            expected = std::int64_t(index) + 1;
            if (std::holds_alternative<Null>(value)) {
                // A stored null joins the gap around it, so both end up in one run.
                ++pending;
                continue;
            }
            nulls(pending);
            pending = 0;
            if (!reference(a.element, value, 0, where)) return false;
        }
        nulls(pending + (a.length - expected));
        return true;
    }

    const Graph& g_;
    std::vector<std::uint8_t> out_;
    std::string error_;
    std::vector<std::int32_t> ids_;  // 0: not met yet
    // Never popped; run() moves through it by index.
    std::vector<Ref> queue_;
    // Shared by objects, value types and libraries. Starts at 1 because 0 in ids_ means no id yet.
    std::int32_t counter_ = 1;
    Ref previous_;
    bool havePrevious_ = false;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, Seen> metadata_;
};

}  // namespace

Result<std::vector<std::uint8_t>> write(const Graph& graph) { return Writer(graph).run(); }

}  // namespace simit::nrbf

// An MS-NRBF object graph as plain data: what nrbf::read builds from bytes and
// nrbf::write turns into bytes. Objects live in one Graph and point at each
// other by Ref (an index into the graph), so sharing is explicit: two members
// holding the same Ref are the same object, and the writer emits it once and
// references it by id after that. Classes are described by name only; no type
// the file names is ever instantiated. Plain values, no threads, no failures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace simit::nrbf {

// How a member or an array element is declared (MS-NRBF BinaryTypeEnum).
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The primitive member types this codec carries (MS-NRBF PrimitiveTypeEnum).
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Int32 = 8,
};

// A declared type: the BinaryTypeEnum plus its additional information.
struct TypeRef {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // kind == Primitive
    std::string className;                           // kind == SystemClass or Class
    std::string library;                             // kind == Class: the library's name

    static TypeRef int32() { return {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}; }
    static TypeRef boolean() { return {BinaryType::Primitive, PrimitiveType::Boolean, {}, {}}; }
    static TypeRef string() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeRef systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static TypeRef libraryClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    bool operator==(const TypeRef&) const = default;
};

struct Member {
    std::string name;
    TypeRef type;
    bool operator==(const Member&) const = default;
};

// The metadata of a class record. An empty library means a system class
// (mscorlib), written without a BinaryLibrary.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<Member> members;

    std::optional<std::size_t> indexOf(std::string_view member) const;
};

// An object of the graph, by its index in Graph.
struct Ref {
    std::uint32_t index = 0;
    bool operator==(const Ref&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

// A member value or an array element.
using Value = std::variant<Null, std::int32_t, bool, Ref>;

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;  // one per info->members, in the same order
    // A value type (a boxed enum, a struct) is written in place where it is
    // met, under a negative id, and never referenced.
    bool valueType = false;

    // The value of the member with that name, or nullptr when there is none.
    const Value* member(std::string_view name) const;
};

// A single-dimension BinaryArray. Only the non-null elements are stored, in
// ascending index order, so a run of nulls costs nothing however long it is.
struct ArrayObject {
    TypeRef element;
    std::int32_t length = 0;
    std::vector<std::pair<std::int32_t, Value>> items;

    Value at(std::int32_t index) const;
};

struct StringObject {
    std::string text;  // UTF-8
};

struct Object {
    std::int32_t id = 0;  // the id in the file it was read from; the writer assigns its own
    std::variant<ClassObject, ArrayObject, StringObject> body;
};

class Graph {
public:
    Ref add(ClassObject object);
    Ref add(ArrayObject object);
    Ref addString(std::string text);
    // Adds a read object, keeping its file id.
    Ref add(Object object);

    std::size_t size() const { return objects_.size(); }
    bool contains(Ref ref) const { return ref.index < objects_.size(); }
    const Object& operator[](Ref ref) const { return objects_[ref.index]; }
    Object& operator[](Ref ref) { return objects_[ref.index]; }

    // Typed views of a value: nullptr when it is not a reference to that kind.
    const ClassObject* classAt(const Value& value) const;
    const ArrayObject* arrayAt(const Value& value) const;
    const StringObject* stringAt(const Value& value) const;

    void reserve(std::size_t objects) { objects_.reserve(objects); }

    std::optional<Ref> root;

private:
    std::vector<Object> objects_;
};

}  // namespace simit::nrbf

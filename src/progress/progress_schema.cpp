/*
 * Describes the save file's record shapes as class metadata: a name, a library and an ordered
 * member list. Each accessor builds its description on first use in a function-local static and
 * then returns a reference to the same shared object, so callers can hold it without a copy. Types
 * of the game's own library and system types are told apart by the two small reference helpers.
 */
#include "progress/progress_schema.h"

namespace progress_schema {

namespace {

using simit::nrbf::ClassInfo;
using simit::nrbf::Member;
using simit::nrbf::TypeRef;

// Copies the names into owned strings. An empty library name is passed for the system classes, as
// the list, map, comparer and pair below do.
std::shared_ptr<const ClassInfo> make(std::string_view name, std::string_view library, std::vector<Member> members) {
    return std::make_shared<const ClassInfo>(ClassInfo{std::string(name), std::string(library), std::move(members)});
}

TypeRef inLibrary(std::string_view name) { return TypeRef::libraryClass(std::string(name), std::string(kLibrary)); }
TypeRef system(std::string_view name) { return TypeRef::systemClass(std::string(name)); }

}  // namespace

TypeRef goodRef() { return inLibrary(kGood); }

const std::shared_ptr<const ClassInfo>& rootInfo() {
    static const auto info = make(kRoot, kLibrary,
                                  {{"goodsSimit", system(kList)},
                                   {"goodsPlate", system(kList)},
                                   {"goodsAll", system(kMap)},
                                   {"selectedSimit", goodRef()},
                                   {"selectedPlate", goodRef()},
                                   {"scoreLast", TypeRef::int32()},
                                   {"scoreBest", TypeRef::int32()},
                                   {"scoreTotal", TypeRef::int32()},
                                   {"currentVersion", TypeRef::string()}});
    return info;
}

const std::shared_ptr<const ClassInfo>& goodInfo() {
    static const auto info = make(kGood, kLibrary,
                                  {{"type", inLibrary(kGoodType)},
                                   {"id", TypeRef::int32()},
                                   {"price", TypeRef::int32()},
                                   {"isSelected", TypeRef::boolean()},
                                   {"isAvailable", TypeRef::boolean()},
                                   {"isBought", TypeRef::boolean()},
                                   {"imageName", TypeRef::string()},
                                   {"templatePath", TypeRef::string()}});
    return info;
}

const std::shared_ptr<const ClassInfo>& goodTypeInfo() {
    // value__ is the platform's name for the field that holds an enum's underlying number.
    static const auto info = make(kGoodType, kLibrary, {{"value__", TypeRef::int32()}});
    return info;
}

const std::shared_ptr<const ClassInfo>& listInfo() {
    static const auto info =
        make(kList, "", {{"_items", inLibrary(kGoodArray)}, {"_size", TypeRef::int32()}, {"_version", TypeRef::int32()}});
    return info;
}

const std::shared_ptr<const ClassInfo>& mapInfo() {
    static const auto info = make(kMap, "",
                                  {{"Version", TypeRef::int32()},
                                   {"Comparer", system(kComparer)},
                                   {"HashSize", TypeRef::int32()},
                                   {"KeyValuePairs", system(kPairArray)}});
    return info;
}

// The same first three members as mapInfo, without the pair array. A separate description is
// needed because class metadata fixes the member list, so a member cannot simply be left out of
// one object.
const std::shared_ptr<const ClassInfo>& emptyMapInfo() {
    static const auto info =
        make(kMap, "", {{"Version", TypeRef::int32()}, {"Comparer", system(kComparer)}, {"HashSize", TypeRef::int32()}});
    return info;
}

const std::shared_ptr<const ClassInfo>& comparerInfo() {
    // The comparer has no state to save, so its member list is empty, but the map's Comparer
    // member still needs a class to refer to.
    static const auto info = make(kComparer, "", {});
    return info;
}

const std::shared_ptr<const ClassInfo>& pairInfo() {
    // The value is a reference to a good, which lets a pair point at the same object as a list
    // entry and keeps the sharing in the file.
    static const auto info = make(kPair, "", {{"key", TypeRef::int32()}, {"value", goodRef()}});
    return info;
}

}  // namespace progress_schema

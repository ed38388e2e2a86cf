// The identity strings and member lists the save file carries for the
// progress record, as the platform's own formatter names them. The codec
// writes them and checks them when reading; tests use them to build files of
// the wrong shape. Constants only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/nrbf/graph.h"

namespace progress_schema {

inline constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kRoot = "GameProgress+Data";
inline constexpr std::string_view kGood = "GameContent+DataGood";
inline constexpr std::string_view kGoodArray = "GameContent+DataGood[]";
inline constexpr std::string_view kGoodType = "GameContent+DataGood+Type";
inline constexpr std::string_view kList =
    "System.Collections.Generic.List`1[[GameContent+DataGood, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
inline constexpr std::string_view kMap =
    "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[GameContent+DataGood, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
inline constexpr std::string_view kComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kPair =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[GameContent+DataGood, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
inline constexpr std::string_view kPairArray =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[GameContent+DataGood, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]][]";

// The class metadata of each record shape, built once.
const std::shared_ptr<const simit::nrbf::ClassInfo>& rootInfo();
const std::shared_ptr<const simit::nrbf::ClassInfo>& goodInfo();
const std::shared_ptr<const simit::nrbf::ClassInfo>& goodTypeInfo();
const std::shared_ptr<const simit::nrbf::ClassInfo>& listInfo();
const std::shared_ptr<const simit::nrbf::ClassInfo>& mapInfo();       // with KeyValuePairs
const std::shared_ptr<const simit::nrbf::ClassInfo>& emptyMapInfo();  // a map that never had buckets
const std::shared_ptr<const simit::nrbf::ClassInfo>& comparerInfo();
const std::shared_ptr<const simit::nrbf::ClassInfo>& pairInfo();
simit::nrbf::TypeRef goodRef();  // Class GameContent+DataGood in the library

}  // namespace progress_schema

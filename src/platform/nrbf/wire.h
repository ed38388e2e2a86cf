// Record type bytes of MS-NRBF (RecordTypeEnum) and the small helpers the
// reader and writer share. Internal to simit::nrbf.
#pragma once

#include <cstdint>
#include <string_view>

namespace simit::nrbf::wire {

enum class Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// BinaryArrayTypeEnum: only Single is carried.
inline constexpr std::uint8_t kArraySingle = 0;

std::string_view recordName(std::uint8_t type);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isUtf8(std::string_view text);

}  // namespace simit::nrbf::wire

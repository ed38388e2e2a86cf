/*
 * Gives a record's type byte a printable name and checks that text is well-formed UTF-8, two
 * independent helpers that keep no state.
 */
#include "platform/nrbf/wire.h"

namespace simit::nrbf::wire {

// Takes the raw byte rather than the enum, so a value with no enumerator, such as 18, is legal
// here and falls out of the switch to the last return.
std::string_view recordName(std::uint8_t type) {
    switch (static_cast<Record>(type)) {
        case Record::SerializedStreamHeader: return "SerializationHeader";
        case Record::ClassWithId: return "ClassWithId";
        case Record::SystemClassWithMembers: return "SystemClassWithMembers";
        case Record::ClassWithMembers: return "ClassWithMembers";
        case Record::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case Record::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case Record::BinaryObjectString: return "BinaryObjectString";
        case Record::BinaryArray: return "BinaryArray";
        case Record::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case Record::MemberReference: return "MemberReference";
        case Record::ObjectNull: return "ObjectNull";
        case Record::MessageEnd: return "MessageEnd";
        case Record::BinaryLibrary: return "BinaryLibrary";
        case Record::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case Record::ObjectNullMultiple: return "ObjectNullMultiple";
        case Record::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case Record::ArraySingleObject: return "ArraySingleObject";
        case Record::ArraySingleString: return "ArraySingleString";
        case Record::MethodCall: return "MethodCall";
        case Record::MethodReturn: return "MethodReturn";
    }
    return "not a record type";
}

// Walks one code point at a time: the lead byte fixes how many bytes follow, and the decoded value
// is then checked against the range that length may carry. Empty text passes.
bool isUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1fu;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0fu;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;  // a continuation byte first, an overlong 2-byte lead, or past U+10FFFF
        }
        // The lead byte needs `extra` more after it; a three-byte lead with two bytes left gives 2
        // <= 2 and stops here, before p[i] could read past the end.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3fu);
        }
        // The lead byte alone can't rule these out: e0 9f bf decodes to 0x7ff, which fits in two
        // bytes, and f4 90 80 80 decodes to 0x110000.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10ffff))) return false;
        if (cp >= 0xd800 && cp <= 0xdfff) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace simit::nrbf::wire

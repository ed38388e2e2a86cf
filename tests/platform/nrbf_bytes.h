// Builds MS-NRBF streams byte by byte for reader tests, including ones no
// writer would make.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace nrbf_test {

class Bytes {
public:
    Bytes& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(u >> (8 * i)));
        return *this;
    }
    Bytes& text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            u8(std::uint8_t(n | 0x80));
            n >>= 7;
        }
        u8(std::uint8_t(n));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<std::uint8_t> bytes) {
        b.insert(b.end(), bytes);
        return *this;
    }

    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, std::string_view name = "Lib") { return u8(12).i32(id).text(name); }
    Bytes& end() { return u8(11); }
    Bytes& string(std::int32_t id, std::string_view s) { return u8(6).i32(id).text(s); }
    Bytes& ref(std::int32_t id) { return u8(9).i32(id); }
    Bytes& null() { return u8(10); }
    // A ClassWithMembersAndTypes of library `lib` whose members are all Int32.
    Bytes& intClass(std::int32_t id, std::string_view name, std::initializer_list<std::string_view> members,
                    std::int32_t lib = 2) {
        u8(5).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        for (auto m : members) text(m);
        for (std::size_t i = 0; i < members.size(); ++i) u8(0);
        for (std::size_t i = 0; i < members.size(); ++i) u8(8);
        return i32(lib);
    }
    // A system class with one member `o` of type Object (a reference or an
    // object in place follows).
    Bytes& objectHolder(std::int32_t id, std::string_view name = "Holder") {
        return u8(4).i32(id).text(name).i32(1).text("o").u8(2);
    }
    // A single-dimension BinaryArray of Object elements.
    Bytes& objectArray(std::int32_t id, std::int32_t length) { return u8(7).i32(id).u8(0).i32(1).i32(length).u8(2); }

    std::vector<std::uint8_t> b;
};

}  // namespace nrbf_test

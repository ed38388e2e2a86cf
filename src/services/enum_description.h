// Descriptions of enumerators: each enumeration that has them declares
//   std::string_view describe(E value)  (found by argument-dependent lookup)
// returning the description text, or an empty view for "none"; and
//   std::string_view enumName(E value)  for its enumerator names.
// ToDescription gives the description when there is one, else the name.
#pragma once

#include <string>
#include <string_view>

namespace EnumsHelperExtension {

template <typename E>
std::string ToDescription(E value) {
    if constexpr (requires { describe(value); }) {
        const std::string_view d = describe(value);
        if (!d.empty()) return std::string(d);
    }
    return std::string(enumName(value));
}

}  // namespace EnumsHelperExtension

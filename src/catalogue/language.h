// The catalogue's languages and the package's own copy of ToDescription.
// A language's code ("en", "tr", ...) is its description: it keys an entry's
// texts in the catalogue data, names the second part of a stored picture's
// file and fills the `lang` value of a picture request.
#pragma once

#include <string>
#include <string_view>

namespace Pexa::GameList {

enum class LANGUAGE { NONE = 0, EN = 1, TR = 2, FR = 3, IT = 4, AZ = 5 };

// Description (the code) and enumerator name, found by argument-dependent lookup.
std::string_view describe(LANGUAGE value);
std::string_view enumName(LANGUAGE value);

namespace EnumsHelperExtension {

// The enumerator's description when it has one, else its own name.
template <typename E>
std::string ToDescription(E value) {
    if constexpr (requires { describe(value); }) {
        const std::string_view d = describe(value);
        if (!d.empty()) return std::string(d);
    }
    return std::string(enumName(value));
}

}  // namespace EnumsHelperExtension

}  // namespace Pexa::GameList

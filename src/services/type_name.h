// The text form of a type's full name, namespaces joined with '.', as the
// single instances name their objects ("AudioController (Singleton)").
#pragma once

#include <string>
#include <string_view>

namespace simit {

namespace detail {
template <typename T>
constexpr std::string_view rawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;  // "... [with T = ns::Type; ...]"
    const auto start = p.find("T = ") + 4;
    const auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
}  // namespace detail

template <typename T>
std::string typeName() {
    const std::string_view raw = detail::rawTypeName<T>();
    std::string name;
    name.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(raw[i]);
        }
    }
    return name;
}

}  // namespace simit

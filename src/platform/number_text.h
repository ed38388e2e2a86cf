// Numbers to and from text, locale-free, for the files and settings the game
// writes and reads: the whole text must be the number (no spaces, no '+',
// no hexadecimal). Integers go through <charconv>; so do floating-point
// numbers where the standard library has them there, else (the web build's
// library) strtod in the "C" locale reading and the shortest "%.*g" that
// reads back to the same value writing. Any thread.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace simit {

// The strtod / "%.*g" forms, used where <charconv> has no floating point.
namespace number_text {

template <typename T>
bool parseFloat(std::string_view text, T& out) {
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxX") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = static_cast<T>(v);
    return true;
}

template <typename T>
std::string formatFloat(T value) {
    char buffer[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
    return buffer;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool kCharconvFloats = true;
#else
inline constexpr bool kCharconvFloats = false;
#endif

}  // namespace number_text

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T> && !number_text::kCharconvFloats) {
        return number_text::parseFloat(text, out);
    } else {
        T v{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc{} || end != text.data() + text.size()) return false;
        out = v;
        return true;
    }
}

template <typename T>
std::string formatNumber(T value) {
    if constexpr (std::is_floating_point_v<T> && !number_text::kCharconvFloats) {
        return number_text::formatFloat(value);
    } else {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
    }
}

}  // namespace simit

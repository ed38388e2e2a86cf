// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding, as the
// catalogue's pictures arrive (two layers of it). Decoding is strict about the
// alphabet and the padding: a character outside the alphabet, a length that is
// not a multiple of four, or '=' anywhere but the last one or two places gives
// an error naming the offset. ASCII whitespace (space, tab, CR, LF, FF, VT) is
// skipped wherever it stands, as the platform decoder the service was made for
// does with line-wrapped text. Pure functions: any thread; nothing throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace simit::base64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);

// A text that breaks those rules gives a Malformed error.
Result<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace simit::base64

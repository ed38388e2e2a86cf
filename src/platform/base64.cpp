/*
 * Converts between bytes and base64 text, three bytes to four characters, through a 24-bit group.
 * Encoding pads the last group; decoding looks each character up in a table built at compile time,
 * skips white space and returns an error at the first character that breaks the format.
 */
#include "platform/base64.h"

#include <fmt/format.h>

#include <array>

namespace simit::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The marks are negative so that they cannot collide with the sextet values 0 to 63 in the same
// signed table.
constexpr std::int8_t kPad = -2;
constexpr std::int8_t kSpace = -3;
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    t['='] = kPad;
    for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[c] = kSpace;
    return t;
}
constexpr auto kTable = makeTable();

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte goes on top: "Man" is 0x4D616E, whose sextets 19, 22, 5 and 46 give
        // "TWFu".
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: a single "M" gives sextets 19 and 16 and then two
        // pads, "TQ==".
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string encode(std::string_view bytes) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::vector<std::uint8_t>> decode(std::string_view text) {
    const auto malformed = [](std::string why) { return Error{ErrorCode::Malformed, std::move(why)}; };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;    // the sextets of the current quad
    int inGroup = 0;            // sextets and pads seen in the current quad
    int pads = 0;               // pads seen in the current quad
    bool ended = false;         // a padded quad closed the data
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const std::int8_t v = kTable[c];
        // Skipped before the check for ended data, so a line break after the padding is accepted.
        if (v == kSpace) continue;
        if (v == kInvalid)
            return malformed(fmt::format("invalid base64 character 0x{:02X} at offset {}", c, at));
        if (ended)
            return malformed(fmt::format("base64 data after the padding at offset {}", at));
        if (v == kPad) {
            // '=' may only fill the last one or two places of a quad.
            if (inGroup < 2)
                return malformed(fmt::format("misplaced base64 padding at offset {}", at));
            ++pads;
        } else {
            if (pads > 0)
                return malformed(fmt::format("misplaced base64 padding at offset {}", at));
            // The four places shift by 18, 12, 6 and 0. A pad adds nothing, leaving its bits zero.
            group |= static_cast<std::uint32_t>(v) << (18 - 6 * inGroup);
        }
        if (++inGroup == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            // Each pad takes away one byte: "TQ==" has two and yields just "M".
            if (pads < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            if (pads < 1) bytes.push_back(static_cast<std::uint8_t>(group));
            ended = pads > 0;
            group = 0;
            inGroup = 0;
            pads = 0;
        }
    }
    // Padding is required, so "TQ" alone is an error, while empty text gives an empty result.
    if (inGroup != 0) return malformed("base64 text ends inside a group of four characters (missing padding)");
    return bytes;
}

}  // namespace simit::base64

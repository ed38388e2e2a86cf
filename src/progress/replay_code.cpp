/*
 * Turns a finished run into a line of text that can be pasted, and back. encode() packs the fields
 * into bytes, appends a CRC-32 and spells the result in 64 characters behind a prefix. read()
 * undoes this in reverse: it finds the prefix, compares the format number, decodes the characters,
 * checks the CRC, and only then lets parse() take the fields apart. encode() and parse() must
 * agree on the order and width of each field, so a change to one needs the same change in the
 * other.
 */
#include "progress/replay_code.h"

#include <array>
#include <vector>

namespace replay_code {

namespace {

// Leaves the format number out, so that read() can tell a code of another format from text with no
// code. kPrefix has to begin with it.
constexpr std::string_view kStart = "SIMIT-";
// A new flag must join kKnownFlags too, or parse() refuses the codes that carry it.
constexpr std::uint8_t kDaily = 1, kKnownFlags = kDaily;
// The order must match valueOf(), which computes the same positions without this table.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < count; ++i) {
        c ^= bytes[i];
        // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void putVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

void putFixed(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Three bytes become four characters. There is no padding: one byte left over gives two
// characters, two give three, and fromText() tells these cases apart by the length.
std::string toText(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 4 / 3 + 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    if (const std::size_t left = bytes.size() - i; left > 0) {
        const std::uint32_t v = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (left > 1) out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Each character must be in the alphabet, since a -1 from valueOf() would spoil the bits; read()
// cuts the text to such characters first.
std::optional<std::vector<std::uint8_t>> fromText(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;  // no whole byte in its last character
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : text) {
        // Old bits run off the top of acc harmlessly: at most 12 are still wanted at any time.
        acc = (acc << 6) | static_cast<std::uint32_t>(valueOf(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    // Gives each byte string a single spelling: QQ reads as the byte 41 hex, while QR, which
    // differs only in the unused bits, is refused.
    if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;  // stray bits past the last byte
    return out;
}

// Reads what encode() wrote; nothing past the end of `bytes`, no count it cannot hold.
class Reader {
public:
    // `end` leaves the checksum out of reach. at_ never passes it, so end_ - at_ cannot wrap below
    // 0. The bytes are held by reference and must outlive the reader.
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= end_) return false;
            const std::uint8_t b = bytes_[at_++];
            // The tenth byte has room for bit 63 alone; anything larger would not fit in 64 bits.
            if (shift == 63 && b > 1) return false;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool fixed(std::uint64_t& v, int count) {
        if (end_ - at_ < static_cast<std::size_t>(count)) return false;
        v = 0;
        for (int i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool text(std::string& s, std::size_t most) {
        std::uint64_t n = 0;
        // The length is compared with what is left rather than added to at_, so a huge one cannot
        // wrap past the check.
        if (!varint(n) || n > most || end_ - at_ < n) return false;
        s.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    std::size_t left() const { return end_ - at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
};

bool printable(const std::string& s) {
    // Bytes above 7E fail whether char is signed or not: as negative numbers they fall under the
    // first bound.
    for (const char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return !s.empty();
}

// The bytes after the code's checksum held; false when they are not a run any play leaves.
bool parse(const std::vector<std::uint8_t>& bytes, std::size_t end, Replay& r) {
    Reader in(bytes, end);
    std::uint64_t flags = 0, v = 0;
    if (!in.text(r.gameVersion, kMostVersionChars) || !printable(r.gameVersion)) return false;
    // An unknown flag could mean a field that would shift everything after it, so it is refused.
    if (!in.fixed(flags, 1) || (flags & ~std::uint64_t{kKnownFlags}) != 0) return false;
    if (!in.fixed(r.tableSeed, 8)) return false;
    if (flags & kDaily) {
        if (!in.varint(v)) return false;
        const std::int64_t day = unzigzag(v);
        if (day < INT32_MIN || day > INT32_MAX) return false;
        r.tableDay = static_cast<std::int32_t>(day);
    }
    if (!in.varint(v) || v > INT32_MAX) return false;
    r.score = static_cast<std::int32_t>(v);
    std::uint64_t count = 0;
    if (!in.varint(count) || count > in.left()) return false;  // every event takes a byte at least
    std::int64_t frame = 0;
    std::uint64_t taps = 0;
    int losses = 0, continues = 0;
    r.events.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        // The gap is checked before it is added, which keeps the sum from overflowing; the frame
        // itself is checked next.
        if (!in.varint(v) || (v >> 2) > static_cast<std::uint64_t>(kMostFrames)) return false;
        frame += static_cast<std::int64_t>(v >> 2);
        if (frame > kMostFrames) return false;
        // Two bits hold four values and Action has exactly four, so the cast cannot give an
        // unnamed one.
        const auto action = static_cast<Replay::Action>(v & 3);
        // What play leaves: taps until a loss; after a loss only its continue, once a run.
        const bool afterLoss = !r.events.empty() && Replay::isLoss(r.events.back().action);
        if (afterLoss != (action == Replay::Action::Continue)) return false;
        if (action == Replay::Action::Continue && ++continues > 1) return false;
        if (Replay::isLoss(action)) ++losses;
        if (action == Replay::Action::Tap) ++taps;
        r.events.push_back({frame, action});
    }
    // Tap, Missed, Continue, Hunted passes with two losses and one continue; a list that stops at
    // the continue does not.
    if (r.events.empty() || !Replay::isLoss(r.events.back().action) || losses != continues + 1) return false;
    if (!in.fixed(r.trace, 8) || in.left() != 0) return false;
    // A point takes a leap that caught, or the treat a continue collects.
    return static_cast<std::uint64_t>(r.score) <= taps + static_cast<std::uint64_t>(continues);
}

}  // namespace

// Checks nothing about the run: the score must not be negative and the events must be in frame
// order, because both are written as unsigned numbers. Gives an empty string when the code would
// be longer than read() accepts.
std::string encode(const Replay& r) {
    std::vector<std::uint8_t> out;
    putVarint(out, r.gameVersion.size());
    out.insert(out.end(), r.gameVersion.begin(), r.gameVersion.end());
    out.push_back(r.tableDay ? kDaily : 0);
    putFixed(out, r.tableSeed, 8);
    if (r.tableDay) putVarint(out, zigzag(*r.tableDay));
    putVarint(out, static_cast<std::uint64_t>(r.score));
    putVarint(out, r.events.size());
    std::int64_t last = 0;
    for (const Replay::Event& e : r.events) {
        // Gap and action share one varint: a Missed at frame 100 after an event at 40 is 60 * 4 +
        // 2 = 242, the bytes F2 01.
        putVarint(out, static_cast<std::uint64_t>(e.frame - last) << 2 | static_cast<std::uint64_t>(e.action));
        last = e.frame;
    }
    putFixed(out, r.trace, 8);
    // The checksum is computed before its own four bytes are added, so it covers all the fields
    // and not the prefix.
    putFixed(out, crc32(out, out.size()), 4);
    std::string code = std::string(kPrefix) + toText(out);
    if (code.size() > kMostChars) return {};
    return code;
}

Reading read(std::string_view text, std::string_view thisVersion) {
    Reading reading;
    if (text.size() > kMostChars) {
        reading.problem = Problem::TooLong;
        return reading;
    }
    // Other text may stand before the code; only the first match is tried.
    const std::size_t start = text.find(kStart);
    if (start == std::string_view::npos) return reading;  // NoCode
    std::string_view rest = text.substr(start + kStart.size());
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 4 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // The number must have one to three digits and a dash after it.
    if (digits == 0 || digits == 4 || digits >= rest.size() || rest[digits] != '-') {
        reading.problem = Problem::Malformed;
        return reading;
    }
    // Compared as text, without the prefix's closing dash, so a leading zero makes a different
    // number.
    if (rest.substr(0, digits) != kPrefix.substr(kStart.size(), kPrefix.size() - kStart.size() - 1)) {
        reading.problem = Problem::OtherVersion;  // a format this version does not read
        return reading;
    }
    rest = rest.substr(digits + 1);
    // The code ends at the first character outside the alphabet, such as a space or a full stop. A
    // letter, digit, dash or underscore right behind it would be read as part of it.
    std::size_t length = 0;
    while (length < rest.size() && valueOf(rest[length]) >= 0) ++length;
    const std::optional<std::vector<std::uint8_t>> bytes = fromText(rest.substr(0, length));
    if (!bytes || bytes->size() < 4) {
        reading.problem = length == 0 ? Problem::Malformed : Problem::Damaged;
        return reading;
    }
    const std::size_t body = bytes->size() - 4;
    std::uint64_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<std::uint64_t>((*bytes)[body + static_cast<std::size_t>(i)]) << (8 * i);
    Replay replay;
    // The order matters: parse() sees only bytes whose checksum held. It may leave `replay` half
    // filled when it fails, so that goes into the result only at the end.
    if (crc32(*bytes, body) != stored || !parse(*bytes, body, replay)) {
        reading.problem = Problem::Damaged;
        return reading;
    }
    if (replay.gameVersion != thisVersion) {
        reading.problem = Problem::OtherVersion;
        // Handed back so that the caller can name the version the replay needs; the replay itself
        // is not.
        reading.version = replay.gameVersion;
        return reading;
    }
    reading.problem = Problem::None;
    reading.replay = std::move(replay);
    return reading;
}

const char* describe(Problem problem) {
    switch (problem) {
        case Problem::None: return "a whole replay";
        case Problem::NoCode: return "no replay code in it";
        case Problem::TooLong: return "longer than any replay code";
        case Problem::Malformed: return "not a replay code";
        case Problem::Damaged: return "a damaged replay code";
        case Problem::OtherVersion: return "a replay of another version of the game";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new Problem has no text.
    return "";
}

}  // namespace replay_code

#include "platform/json.h"

#include "platform/log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <vector>

namespace simit::json {

namespace {

using Node = rapidjson::Value;

// Value stores an untyped pointer, which keeps rapidjson out of json.h; this restores the type.
// Callers test for null before they use the result.
const Node* node(const void* p) { return static_cast<const Node*>(p); }

// strtod reads the decimal point of the current locale; this one is always "C".
locale_t cLocale() {
    // Made once, on first use, and kept for the life of the process; initialization of a local
    // static is thread-safe.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Compared by hand because std::isspace depends on the locale and is undefined for negative char
// values. The range from \t to \r also takes in newline, vertical tab and form feed.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as the reading rules allow it: [+-] digits [. digits] [e [+-] digits],
// at least one mantissa digit. Returns the number's text without the spaces
// around it, or an empty view when `text` is not such a number.
std::string_view decimalText(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // One index walks sign, digits, point, digits and exponent, and the text passes only if it
    // ends exactly at n. " +1.5e3 " gives "+1.5e3", and "1." and ".5" pass because digits counts
    // both sides of the point. "12px" stops at i = 2 of 4 and gives an empty view, as do "0x10"
    // and "inf", which strtod itself would accept.
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return {};
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(text[i])) ++i, ++expDigits;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused whole rather than
        // read as 1.
        if (expDigits == 0) return {};
    }
    return i == n ? text : std::string_view{};
}

// Correctly rounded, locale-independent; overflow gives +-infinity, underflow 0.
double toDouble(std::string_view decimal) {
    const std::string copy(decimal);  // strtod needs the terminator
    return strtod_l(copy.c_str(), nullptr, cLocale());
}

// The limits are tested before the cast because casting an out-of-range double to an integer is
// undefined behaviour. So 3e9 and +infinity give 2147483647, NaN gives 0, and -2.9 gives -2.
std::int32_t truncateToInt32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);  // truncates toward zero
}

std::int32_t clampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // Most lead bytes allow 80 to BF next; four need a narrower range. After E0 a byte below
        // A0 would be an overlong form, after ED one above 9F a surrogate, after F0 one below 90
        // an overlong form, and after F4 one above 8F a code point past U+10FFFF. Leads C0, C1 and
        // F5 upward match no branch and fail.
        unsigned lo = 0x80, hi = 0xBF;  // the range of the byte after the lead
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i + more and must lie inside the text. A lone E2
        // 82 has i = 0, more = 2 and n = 2, so it is rejected before any read past the end.
        if (i + static_cast<std::size_t>(more) >= n) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < lo || second > hi) return false;
        for (int k = 2; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// The iterative parser keeps its state on the heap, so deep nesting cannot exhaust the call stack.
// Encoding validation covers the raw bytes, and numbers-as-strings sends each number to
// RawNumber() as text instead of a value rapidjson has converted.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseNumbersAsStringsFlag;

// Sits between the reader and the document: caps the nesting and turns each
// number's text into a value with the same decimal reading that numeric
// strings get, so "2.5" and 2.5 can never read differently.
struct DepthCappedBuilder {
    rapidjson::Document& doc;
    unsigned maxDepth;
    unsigned depth = 0;
    // A handler that returns false stops the reader with one general termination error. These two
    // flags keep the actual cause, so parse() can name it.
    bool tooDeep = false;
    bool badString = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    // The reader template needs these number handlers in order to compile, though with kParseFlags
    // numbers arrive through RawNumber().
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(std::int64_t i) { return doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        const std::string_view text(str, length);
        // Text without a point or exponent is tried as a 64-bit integer, which keeps values above
        // 2^53 exact. 9223372036854775808 is one too large for that, so from_chars reports an
        // error and the number is stored as a double. 2.0 and 1e3 are stored as doubles as well.
        if (text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t i = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (ec == std::errc{} && end == text.data() + text.size()) return doc.Int64(i);
        }
        return doc.Double(toDouble(text));
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return checkUtf8(str, length) && doc.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return checkUtf8(str, length) && doc.Key(str, length, copy);
    }
    bool StartObject() { return enter() && doc.StartObject(); }
    // Undoes the step made by enter(), so depth counts open containers and siblings don't add up:
    // [[],[]] never goes beyond 2.
    bool EndObject(rapidjson::SizeType members) { --depth; return doc.EndObject(members); }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { --depth; return doc.EndArray(elements); }

    // The reader checks the raw bytes but lets an escaped lone low surrogate
    // ("\\udc00") through as bytes that are not UTF-8; such text would be
    // written back to the cache as is and make it unreadable.
    bool checkUtf8(const char* str, rapidjson::SizeType length) {
        if (validUtf8(std::string_view(str, length))) return true;
        badString = true;
        return false;
    }

    bool enter() {
        // Counts the new container before comparing, so maxDepth levels are allowed and the next
        // one is refused: with a limit of 2, [[1]] passes and [[[1]]] fails. The refused container
        // never reaches the document.
        if (++depth > maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
};

}  // namespace

// ---- Value ----

Kind Value::kind() const {
    // The null test has to come first, since a missing value has no node to ask for its type.
    if (!node_) return Kind::Missing;
    switch (node(node_)->GetType()) {
        case rapidjson::kNullType: return Kind::Null;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return Kind::Bool;
        case rapidjson::kObjectType: return Kind::Object;
        case rapidjson::kArrayType: return Kind::Array;
        case rapidjson::kStringType: return Kind::String;
        case rapidjson::kNumberType: return Kind::Number;
    }
    return Kind::Missing;
}

Value Value::get(std::string_view key) const {
    if (!node_ || !node(node_)->IsObject()) return {};
    const Node* found = nullptr;
    // The scan runs to the end on purpose, with no early exit: in {"a":1,"a":2} the second match
    // overwrites the first and get("a") gives 2. Each lookup therefore costs time in proportion to
    // the member count.
    for (const auto& m : node(node_)->GetObject()) {
        if (std::string_view(m.name.GetString(), m.name.GetStringLength()) == key) found = &m.value;
    }
    return Value(found);
}

std::size_t Value::size() const {
    if (!node_) return 0;
    const Node* n = node(node_);
    if (n->IsArray()) return n->Size();
    // Repeated keys count separately, so at(i) and keyAt(i) can reach every member, including
    // those get() passes over.
    if (n->IsObject()) return n->MemberCount();
    return 0;
}

Value Value::at(std::size_t index) const {
    // size() is 0 for missing values and scalars, so this one test also ensures that the node
    // below exists and is an array or an object.
    if (index >= size()) return {};
    const Node* n = node(node_);
    const auto i = static_cast<rapidjson::SizeType>(index);
    if (n->IsArray()) return Value(&(*n)[i]);
    return Value(&(n->MemberBegin() + i)->value);
}

std::string_view Value::keyAt(std::size_t index) const {
    if (!node_ || !node(node_)->IsObject() || index >= size()) return {};
    const Node& name = (node(node_)->MemberBegin() + static_cast<rapidjson::SizeType>(index))->name;
    return {name.GetString(), name.GetStringLength()};
}

std::string_view Value::view() const {
    if (!node_ || !node(node_)->IsString()) return {};
    // The explicit length keeps text after an embedded NUL. The view points into the tree and
    // shares its lifetime.
    return {node(node_)->GetString(), node(node_)->GetStringLength()};
}

bool Value::isNumeric() const {
    if (!node_) return false;
    if (node(node_)->IsNumber()) return true;
    return node(node_)->IsString() && !decimalText(view()).empty();
}

double Value::asDouble() const {
    if (!node_) return 0.0;
    const Node* n = node(node_);
    if (n->IsNumber()) return n->GetDouble();
    // view() is empty for anything but a string, so booleans, null and containers fall through to
    // 0 here.
    const std::string_view decimal = decimalText(view());
    return decimal.empty() ? 0.0 : toDouble(decimal);
}

std::int32_t Value::asInt() const {
    if (!node_) return 0;
    const Node* n = node(node_);
    // Only numbers stored as integers take this path: 3000000000 saturates to 2147483647. Doubles
    // and numeric strings go through asDouble(), so 2.9 and "2.9" both give 2.
    if (n->IsInt64()) return clampToInt32(n->GetInt64());
    return truncateToInt32(asDouble());
}

bool Value::asBool(bool fallback) const {
    // No conversion is made: the number 1 and the string "true" both give the fallback.
    if (!node_ || !node(node_)->IsBool()) return fallback;
    return node(node_)->GetBool();
}

// ---- Document and parse ----

struct Document::Impl {
    // Held through a unique_ptr, so moving a Document moves only the pointer and the nodes that
    // Values point to keep their addresses.
    rapidjson::Document doc;
};

// These are defaulted here rather than in the header because unique_ptr can destroy Impl only
// where the type is complete.
Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// A rapidjson document is itself its root value, so its address serves as the root node. A
// default-made or moved-from Document has no Impl and gives a missing value.
Value Document::root() const { return impl_ ? Value(&impl_->doc) : Value(); }

Result<Document> parse(std::string_view text, const ParseLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return Error{ErrorCode::TooLarge,
                     fmt::format("JSON text of {} bytes is over the limit of {} bytes", text.size(), limits.maxBytes)};
    }
    // Error offsets below add skipped back, so they count from the start of the caller's text,
    // byte-order mark included.
    std::size_t skipped = 0;
    if (text.starts_with("\xEF\xBB\xBF")) skipped = 3;

    auto impl = std::make_unique<Document::Impl>();
    rapidjson::MemoryStream stream(text.data() + skipped, text.size() - skipped);
    rapidjson::Reader reader;
    bool tooDeep = false;
    bool badString = false;
    std::size_t consumed = 0;
    // Populate() calls this with the document that takes the events, and adopts the built root
    // only when it returns true. The builder lives only inside the call, so its flags and the
    // stream position are copied out for the checks that follow.
    auto generate = [&](rapidjson::Document& doc) {
        DepthCappedBuilder builder{doc, limits.maxDepth};
        reader.Parse<kParseFlags>(stream, builder);
        tooDeep = builder.tooDeep;
        badString = builder.badString;
        consumed = stream.Tell();
        return !reader.HasParseError();
    };
    impl->doc.Populate(generate);

    const auto malformed = [](std::string why) { return Error{ErrorCode::Malformed, std::move(why)}; };
    // The builder's own refusals are tested before HasParseError(), because they set a parse error
    // too and would otherwise be reported as a plain termination.
    if (tooDeep) {
        return malformed(fmt::format("JSON nests deeper than {} levels (at offset {})", limits.maxDepth,
                                     reader.GetErrorOffset() + skipped));
    }
    if (badString) {
        return malformed(fmt::format("string is not valid UTF-8 (an escaped lone surrogate) (near offset {})",
                                     reader.GetErrorOffset() + skipped));
    }
    if (reader.HasParseError()) {
        return malformed(fmt::format("{} (at offset {})", rapidjson::GetParseError_En(reader.GetParseErrorCode()),
                                     reader.GetErrorOffset() + skipped));
    }
    // The reader treats a NUL byte as the end of the text.
    if (consumed != text.size() - skipped) return malformed(fmt::format("unexpected NUL byte (at offset {})", consumed + skipped));
    Document document;
    document.impl_ = std::move(impl);
    return document;
}

// ---- Writer ----

struct Writer::Impl {
    // Must stay declared before out, which is constructed with a reference to it.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out{buffer};
    std::vector<char> open;  // 'o' or 'a' for each container being written
    // One flag is enough for all levels: value() clears it before a nested container opens. In
    // {"a":{"b":1}} the key a sets it, the inner beginObject() clears it, b sets it and 1 clears
    // it, so after the inner end the outer object again expects a key.
    bool keyWritten = false;  // inside an object: the next token is a value
    bool rootDone = false;
    bool broken = false;

    // Logs only the first misuse and returns false, so that checks can return its result directly.
    // Nothing resets broken.
    bool misuse(std::string_view what) {
        if (!broken) log::error("JSON writer: {}; the text stays incomplete", what);
        broken = true;
        return false;
    }
    // Checks that a value may come now and records that it came.
    bool value() {
        if (broken) return false;
        if (open.empty()) {
            if (rootDone) return misuse("a second root value");
            // Set as soon as the root begins, not when it ends, which is why complete() also looks
            // at open.
            rootDone = true;
            return true;
        }
        if (open.back() == 'o') {
            if (!keyWritten) return misuse("a value without a key in an object");
            keyWritten = false;
        }
        return true;
    }
    bool close(char kind) {
        // Requires the innermost open container to be of this kind, so [ followed by endObject()
        // is a misuse and emits nothing.
        if (broken) return false;
        if (open.empty() || open.back() != kind) return misuse("an end without its beginning");
        if (kind == 'o' && keyWritten) return misuse("an object ended after a key");
        open.pop_back();
        return true;
    }
};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
Writer::~Writer() = default;

Writer& Writer::beginObject() {
    // The check runs before the push, so the new container is judged as a value of its parent.
    if (impl_->value()) {
        impl_->out.StartObject();
        impl_->open.push_back('o');
    }
    return *this;
}

Writer& Writer::endObject() {
    if (impl_->close('o')) impl_->out.EndObject();
    return *this;
}

Writer& Writer::beginArray() {
    if (impl_->value()) {
        impl_->out.StartArray();
        impl_->open.push_back('a');
    }
    return *this;
}

Writer& Writer::endArray() {
    if (impl_->close('a')) impl_->out.EndArray();
    return *this;
}

Writer& Writer::key(std::string_view name) {
    if (impl_->broken) return *this;
    // A key doesn't go through value(): it is legal only directly inside an object with no key
    // waiting, and it makes the next token a value.
    if (impl_->open.empty() || impl_->open.back() != 'o' || impl_->keyWritten) {
        impl_->misuse("a key outside an object or after a key");
        return *this;
    }
    impl_->out.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    impl_->keyWritten = true;
    return *this;
}

Writer& Writer::string(std::string_view text) {
    // The length is passed on, so text need not be NUL-terminated and an embedded NUL is written
    // as an escape.
    if (impl_->value()) impl_->out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return *this;
}

Writer& Writer::integer(std::int64_t value) {
    if (impl_->value()) impl_->out.Int64(value);
    return *this;
}

Writer& Writer::boolean(bool value) {
    if (impl_->value()) impl_->out.Bool(value);
    return *this;
}

Writer& Writer::null() {
    if (impl_->value()) impl_->out.Null();
    return *this;
}

bool Writer::complete() const { return !impl_->broken && impl_->rootDone && impl_->open.empty(); }

// Returns a copy, and after a misuse or with containers still open it holds only a fragment; check
// complete() before using it.
std::string Writer::text() const { return {impl_->buffer.GetString(), impl_->buffer.GetSize()}; }

}  // namespace simit::json

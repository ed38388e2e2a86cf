// JSON reading and writing for the catalogue reply, the picture reply and the
// catalogue cache file.
//
// Reading: `parse` turns UTF-8 text into a `Document` that owns the tree; a
// `Value` is a cheap view into it that must not outlive its Document. Lookups
// never fail: asking a non-object for a key, or an array past its end, gives a
// missing value, and the typed reads apply the catalogue's rules (a string
// that is missing or not a string reads as ""; a number comes from a JSON
// number or a string holding one, locale-independent, truncated toward zero;
// missing or unparsable reads as 0). Text that is not valid JSON (a number
// beyond double's range counts as invalid), is not valid UTF-8, nests deeper
// than the limit gives a Malformed error; text longer than the limit a
// TooLarge one.
//
// Writing: `Writer` builds compact JSON text (no whitespace between tokens);
// strings are escaped as the cache file needs: `"` and `\` get a backslash,
// \b \t \n \f \r by name, every other character below U+0020 as \u00XX with
// upper-case hex digits, everything else (non-ASCII UTF-8 included) as is.
//
// Any thread, one Document or Writer per thread at a time. Nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace simit::json {

enum class Kind { Missing, Null, Bool, Number, String, Array, Object };

class Value {
public:
    Value() = default;  // a missing value

    Kind kind() const;
    bool isMissing() const { return node_ == nullptr; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const { return kind() == Kind::Number; }

    // The member under `key` (the last one when a key repeats, as browsers
    // read it); missing unless this is an object holding the key.
    Value get(std::string_view key) const;
    Value operator[](std::string_view key) const { return get(key); }

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    // The element (array) or member value (object) at `index`; missing past the end.
    Value at(std::size_t index) const;
    // The member key at `index` of an object; "" for anything else.
    std::string_view keyAt(std::size_t index) const;

    // The string's text; "" when missing or not a string. Strings may hold NUL.
    std::string_view view() const;
    std::string str() const { return std::string(view()); }

    // True for a JSON number and for a string holding a decimal number
    // (optional sign, digits with an optional point, optional exponent, with
    // surrounding spaces allowed); "NaN", "Infinity" and hex are not numbers.
    bool isNumeric() const;
    // The number truncated toward zero, saturated at the 32-bit limits;
    // 0 when missing or not numeric.
    std::int32_t asInt() const;
    // The number as is (a string beyond double's range reads as +-infinity);
    // 0 when missing or not numeric.
    double asDouble() const;
    // A number wrapped as {"$numberInt": "42"}: the wrapper key's value read
    // by asInt, so a plain number or a missing wrapper reads as 0.
    std::int32_t wrappedInt(std::string_view wrapper = "$numberInt") const { return get(wrapper).asInt(); }

    bool asBool(bool fallback = false) const;

private:
    friend class Document;
    explicit Value(const void* node) : node_(node) {}
    const void* node_ = nullptr;  // the library's node, private to json.cpp
};

struct ParseLimits {
    std::size_t maxBytes = 16u << 20;
    unsigned maxDepth = 64;  // arrays and objects inside each other
};

class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // The root value; missing for an empty (failed) document. Values stay valid
    // while this Document lives, moves included.
    Value root() const;

private:
    friend Result<Document> parse(std::string_view text, const ParseLimits& limits);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A leading UTF-8 byte-order mark is skipped; anything but whitespace after
// the root value is an error.
Result<Document> parse(std::string_view text, const ParseLimits& limits = {});

class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Writer& beginObject();
    Writer& endObject();
    Writer& beginArray();
    Writer& endArray();
    Writer& key(std::string_view name);
    Writer& string(std::string_view text);
    Writer& integer(std::int64_t value);
    Writer& boolean(bool value);
    Writer& null();

    // True once one complete root value has been written and no call was out
    // of place (a value where a key belongs, an unbalanced end, a second root);
    // such a call logs an error and stops the writer.
    bool complete() const;
    // The text written so far.
    std::string text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace simit::json

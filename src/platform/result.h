// The engine layer's error values. An operation that can fail returns a
// Result<T>: either its value or an Error, whose code says what kind of
// failure it was (callers branch on the code, never on the words) and whose
// message says why in words for the log, naming no more than the operation
// knows (a file read names no path; the caller does). Nothing in the engine
// layer throws across a seam. Asking an error for its value is a fault in the
// caller: it stops the program at once with the error's text on standard
// error, in every build type, rather than reading what is not there. Plain
// values: any thread.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace simit {

enum class ErrorCode {
    Missing,          // nothing at that path
    NotARegularFile,  // a folder, FIFO, device or socket where a file belongs
    TooLarge,         // over a cap on bytes, length or picture side
    CannotRead,       // the system refused a read (no permission, an I/O error)
    CannotWrite,      // the system refused a write, a rename or a new folder
    Malformed,        // bytes or text that are not what their format says
    Invalid,          // a value the operation cannot take (an encoder's bad input)
    HeldByAnother,    // another launch holds what was asked for
};

struct Error {
    ErrorCode code = ErrorCode::Malformed;
    std::string message;
    bool operator==(const Error&) const = default;
};

namespace detail {
// The caller asked for what the Result does not hold: says so and aborts.
[[noreturn, gnu::cold, gnu::noinline]] inline void valueOfAnError(const std::string& message) {
    std::fprintf(stderr, "simit: the value of a Result that holds an error was asked for: %s\n",
                 message.empty() ? "(an error with no message)" : message.c_str());
    std::fflush(stderr);
    std::abort();
}
}  // namespace detail

template <typename T>
class Result {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, Error>, "a Result holds a value or an Error, not an Error value");

public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit, so `return value;` reads plainly
    Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit, so `return Error{...};` does

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok() (otherwise the program stops, naming the error).
    T& value() & {
        if (!value_) detail::valueOfAnError(error_.message);
        return *value_;
    }
    const T& value() const& {
        if (!value_) detail::valueOfAnError(error_.message);
        return *value_;
    }
    T&& value() && {
        if (!value_) detail::valueOfAnError(error_.message);
        return *std::move(value_);
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` when this is an error.
    template <typename U>
    T value_or(U&& fallback) const& {
        return value_.value_or(std::forward<U>(fallback));
    }
    template <typename U>
    T value_or(U&& fallback) && {
        return std::move(value_).value_or(std::forward<U>(fallback));
    }

    // The error; meant for when !ok() (a success's is an empty Error).
    const Error& error() const { return error_; }
    ErrorCode code() const { return error_.code; }
    const std::string& message() const { return error_.message; }

    // A Result equals a plain value when it holds one equal to it.
    friend bool operator==(const Result& r, const T& v) { return r.ok() && r.value() == v; }

private:
    // Not a std::variant: GCC 12 warns falsely (free-nonheap-object) when a
    // moved-from variant holding a vector is destroyed.
    std::optional<T> value_;
    Error error_;  // only when !value_
};

// An operation with nothing to return: `return {};` on success.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit, so `return Error{...};` does

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }

    // The error; meant for when !ok() (a success's is an empty Error).
    const Error& error() const {
        static const Error kNone{};
        return error_ ? *error_ : kNone;
    }
    ErrorCode code() const { return error().code; }
    const std::string& message() const { return error().message; }

private:
    std::optional<Error> error_;
};

}  // namespace simit

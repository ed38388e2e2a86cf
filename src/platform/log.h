// The engine's log: three levels, one line per message, the system's own texts.
// Thread-safe. By default lines go to standard error as "[info] ...",
// "[warning] ..." or "[error] ..."; tests capture the lines instead (LogCapture).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace simit {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

std::string_view toString(LogLevel level);

namespace log {

// Writes one line at `level` to every sink.
void write(LogLevel level, std::string_view text);

inline void info(std::string_view text) { write(LogLevel::Info, text); }
inline void warning(std::string_view text) { write(LogLevel::Warning, text); }
inline void error(std::string_view text) { write(LogLevel::Error, text); }

template <typename... A>
void info(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void warning(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void error(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Standard error output can be switched off (a capture replaces it in tests).
void setStderr(bool on);

}  // namespace log

// A line that is written the first time only, for a condition that would
// otherwise repeat at every call (a missing seam, a folder that is not there).
class LogOnce {
public:
    void write(LogLevel level, std::string_view text) {
        if (done_) return;
        done_ = true;
        log::write(level, text);
    }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

private:
    bool done_ = false;
};

// Collects every line written while it lives (and still lets stderr output
// through only if asked). Nesting is allowed; each capture sees every line.
class LogCapture {
public:
    explicit LogCapture(bool alsoStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // True when a line of that level with exactly that text was written.
    bool has(LogLevel level, std::string_view text) const;
    // True when a line of that level contains `fragment`.
    bool hasContaining(LogLevel level, std::string_view fragment) const;
    std::size_t count(LogLevel level) const;
    void clear();

private:
    int id_;
    bool restoreStderr_;
};

}  // namespace simit

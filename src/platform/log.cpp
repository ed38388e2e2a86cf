/*
 * Sends each log line to every live LogCapture and, when switched on, to stderr. One process-wide
 * LogState holds the captures by id, and its mutex guards all access. A LogCapture registers a
 * buffer on construction and removes it on destruction, and its queries work on a copy from
 * lines().
 */
#include "platform/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace simit {

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, std::vector<LogLine>> captures;
};

LogState& state() {
    // Built on first use, so logging works even during static initialization.
    static LogState s;
    return s;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& [id, lines] : s.captures) lines.push_back({level, std::string(text)});
    if (s.toStderr) {
        // Views need not end in NUL, hence the explicit lengths.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(toString(level).size()), toString(level).data(),
                     static_cast<int>(text.size()), text.data());
    }
}

void setStderr(bool on) {
    std::lock_guard lock(state().mutex);
    state().toStderr = on;
}

}  // namespace log

LogCapture::LogCapture(bool alsoStderr) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    id_ = s.nextId++;
    // Indexing creates the empty buffer that write() fills from now on.
    s.captures[id_];
    restoreStderr_ = s.toStderr;
    s.toStderr = alsoStderr;
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.erase(id_);
    // Puts back the setting found at construction, so nested captures must end in reverse order.
    s.toStderr = restoreStderr_;
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    // Copied under the lock, so callers can loop without holding it.
    return state().captures[id_];
}

bool LogCapture::has(LogLevel level, std::string_view text) const {
    for (const LogLine& l : lines())
        if (l.level == level && l.text == text) return true;
    return false;
}

bool LogCapture::hasContaining(LogLevel level, std::string_view fragment) const {
    for (const LogLine& l : lines())
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::count(LogLevel level) const {
    std::size_t n = 0;
    for (const LogLine& l : lines()) n += l.level == level;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    state().captures[id_].clear();
}

}  // namespace simit

/*
 * Keeps typed values in a sorted map, reads them from a text file once at construction and writes
 * the whole map back on save(). Loading is all or nothing: one bad line empties the map and the
 * file is moved aside. unescape() must undo whatever escape() writes, and escape() must hide tabs
 * and newlines, because the loader splits on the raw ones. Two states stop save() before it
 * touches the disk: an empty folder, and a file that load() found but could not read.
 */
#include "platform/prefs.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/per_engine.h"

#include <optional>

namespace simit {

namespace {

constexpr std::string_view kFileName = "prefs.txt";

// Leaves no raw tab or newline in the result, so a key or value cannot break the line format. Byte
// 0x01 becomes \x01.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass through unchanged
        // instead of counting as below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\x{:02X}", c);
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Gives nothing, rather than a guess, on an unknown or cut-short escape; the loader takes that as
// damage.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 'x': {
                // Both digits must lie inside the text: in \x4 the x is at 1 and the length is 3,
                // so 1 + 2 is already too far.
                if (i + 2 >= text.size()) return std::nullopt;
                const int hi = hexDigit(text[i + 1]);
                const int lo = hexDigit(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

template <typename T>
std::optional<T> numberFrom(std::string_view text) {
    T value{};
    if (!simit::parseNumber(text, value)) return std::nullopt;
    return value;
}

}  // namespace

// path_ must be set before load(), which reads it. With no folder it stays empty and the disk is
// not touched.
Prefs::Prefs(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    path_ = files::join(folder_, kFileName);
    load();
}

void Prefs::load() {
    if (const auto swept = files::removeStaleTemporariesOf(path_); !swept)
        log::warning("Leftover temporary preference files cannot be cleared: {}", swept.message());
    const Result<std::string> file = files::readText(path_, files::caps::kPrefs);
    // No file is normal on a first launch: the store starts empty and may still be saved.
    if (!file && file.code() == ErrorCode::Missing) return;
    if (!file && !files::unusable(file.error())) {
        // Perhaps a good file this launch cannot see: keep it as it is.
        log::error("Preferences file {} cannot be read ({}); using defaults and leaving it as it is this launch", path_,
                   file.message());
        keepOffFile_ = true;
        return;
    }
    const std::string text = file.value_or(std::string());

    // An unusable file leaves the text empty and its message here, which skips the loop and leads
    // straight to moving it aside. A readable but empty file has no damage and simply gives no
    // entries.
    std::string damage = file ? std::string() : file.message();
    std::size_t lineNo = 0;
    std::string_view rest = text;
    // This also guarantees that each round of the loop finds a newline, so eol is never npos
    // there.
    if (!rest.empty() && rest.back() != '\n') damage = "its last line is cut short";
    while (damage.empty() && !rest.empty()) {
        ++lineNo;
        const std::size_t eol = rest.find('\n');
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 1);

        const std::size_t tab1 = line.find('\t');
        // Without the test, npos + 1 would wrap to 0 and search from the start again. With key
        // soundOn, type int and value 1 the tabs are at 7 and 11, so the type is the 3 characters
        // from 8.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            damage = fmt::format("line {} does not hold key, type and value", lineNo);
            break;
        }
        const auto key = unescape(line.substr(0, tab1));
        const std::string_view type = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string_view value = line.substr(tab2 + 1);
        if (!key) {
            damage = fmt::format("line {} has a bad escape in its key", lineNo);
            break;
        }
        // save() writes a key once, so a repeat counts as damage and not as a later value that
        // wins.
        if (entries_.contains(*key)) {
            damage = fmt::format("line {} repeats a key", lineNo);
            break;
        }
        std::optional<Entry> entry;
        if (type == "int") {
            if (auto v = numberFrom<int>(value)) entry = *v;
        } else if (type == "float") {
            if (auto v = numberFrom<float>(value)) entry = *v;
        } else if (type == "string") {
            if (auto v = unescape(value)) entry = std::move(*v);
        } else {
            damage = fmt::format("line {} has the unknown type \"{}\"", lineNo, type);
            break;
        }
        if (!entry) {
            damage = fmt::format("line {} has an unreadable {} value", lineNo, type);
            break;
        }
        entries_.emplace(std::move(*key), std::move(*entry));
    }
    if (damage.empty()) return;

    // Entries read before the bad line go too, so the game does not run on half a file's settings.
    entries_.clear();
    if (const auto aside = files::moveAside(path_, "damaged")) {
        log::warning("Preferences file {} is damaged ({}); moved aside to {}; using defaults", path_, damage, *aside);
    } else {
        log::warning("Preferences file {} is damaged ({}) and could not be moved aside ({}); using defaults", path_,
                     damage, aside.message());
    }
}

// Types are not converted: a key stored as a float gives the fallback here, just as a missing key
// does.
int Prefs::getInt(std::string_view key, int fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

// Returns a copy, which stays valid when the key is set again.
std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool Prefs::hasKey(std::string_view key) const { return entries_.contains(key); }

// Replaces the type along with the value, so setting an int on a string key makes it an int. The
// change stays in memory until save().
void Prefs::setInt(std::string_view key, int value) { entries_.insert_or_assign(std::string(key), Entry(value)); }

void Prefs::setFloat(std::string_view key, float value) { entries_.insert_or_assign(std::string(key), Entry(value)); }

void Prefs::setString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), Entry(std::string(value)));
}

bool Prefs::save() {
    if (folder_.empty()) {
        noFolder_.warning("Preferences have no folder; they are kept for this run only");
        return false;
    }
    if (keepOffFile_) {
        keptOff_.warning(fmt::format("Preferences are not saved to {} during this launch (see above)", path_));
        return false;
    }
    std::string text;
    // The map is ordered by key, so the lines come out in key order whatever order they were set
    // in.
    for (const auto& [key, entry] : entries_) {
        text += escape(key);
        if (const int* i = std::get_if<int>(&entry)) {
            text += "\tint\t" + formatNumber(*i);
        } else if (const float* f = std::get_if<float>(&entry)) {
            text += "\tfloat\t" + formatNumber(*f);
        } else {
            // Only a string can be left at this point, so std::get does not throw.
            text += "\tstring\t" + escape(std::get<std::string>(entry));
        }
        text += '\n';
    }
    // The folder may not exist before the first save; the file is written only if the folder could
    // be made.
    Result<void> saved = files::createDirectories(folder_);
    if (saved) saved = files::writeAtomic(path_, text);
    if (!saved) {
        log::error("Preferences could not be saved to {}: {}", path_, saved.message());
        return false;
    }
    return true;
}

namespace {
// What the engine holds: the installed store, or one in memory until a store is set.
struct InstalledPrefs {
    std::unique_ptr<Prefs> store = std::make_unique<Prefs>(std::string());
};
}  // namespace

// The reference is good until the next setPrefs(), which destroys the store it refers to.
Prefs& prefs() { return *perEngine<InstalledPrefs>().store; }

void setPrefs(std::unique_ptr<Prefs> store) {
    // The pointer is never left null, since prefs() dereferences it unchecked. The old store goes
    // without being saved.
    perEngine<InstalledPrefs>().store = store ? std::move(store) : std::make_unique<Prefs>(std::string());
}

}  // namespace simit

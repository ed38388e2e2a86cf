// The preferences store: small int, float and string values under text keys
// (the sound switch "soundOn" lives here), kept in memory and written to
// "<folder>/prefs.txt" only on save().
//
// The file holds one "key<TAB>type<TAB>value" line per key, type being "int",
// "float" or "string"; backslash, tab, CR, LF and other control characters in
// keys and string values are escaped (\\ \t \r \n \xHH), so any text is safe.
// save() replaces the file atomically (a crash leaves the old or the new file).
// A file that is damaged (its text does not read as such, it is not a regular
// file, or it is over the size cap) is logged as a warning, moved aside (never
// deleted) and counts as empty. A file that cannot be read at all (no
// permission, an I/O error) is left as it is and not written during this
// launch. At load the temporary files of interrupted saves are removed.
//
// Main thread only. Reading a key stored with another type gives the default.
// Nothing throws; a failed save logs an error and returns false.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/log.h"

namespace simit {

class Prefs {
public:
    // Loads "<folder>/prefs.txt" when it exists. An empty folder gives a store
    // that lives in memory only (save() logs once and returns false).
    explicit Prefs(std::string folder);

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool save();

    const std::string& path() const { return path_; }

private:
    using Entry = std::variant<int, float, std::string>;
    std::map<std::string, Entry, std::less<>> entries_;
    std::string folder_;
    std::string path_;
    LogOnce noFolder_;
    bool keepOffFile_ = false;  // the file could not be read: it is not written over this launch
    LogOnce keptOff_;

    void load();
};

// The current engine's store, set where the program is assembled. Before that
// (or after setPrefs(nullptr)) it is an in-memory store that saves nothing.
Prefs& prefs();
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace simit

// Deployment settings: the values a deployment supplies (catalogue address,
// store web prefixes, ad unit ids, ...) and tuning for the desktop build.
// Read from a settings file ("key = value" lines, '#' comments) and from
// --set KEY=VALUE on the command line, which wins. Unknown keys are kept (a
// later version may read them), but --set warns about one and names the
// nearest known key (a typo is the likelier cause); a malformed line is logged
// and skipped.
// Built once at start-up on the main thread, then read-only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace simit::app {

class Settings {
public:
    Settings();  // the defaults

    // Reads a settings file over the current values; false (with a log line) when it can't be read.
    bool loadFile(const std::string& path);
    // Reads settings-file text over the current values; `source` names it in log lines.
    void loadText(std::string_view text, const std::string& source);
    // Parses "key=value"; false when it has no '=' or an empty key.
    bool setFromArgument(std::string_view keyEqualsValue);
    // The same for --set on the command line, with the warning for an unknown key.
    bool setFromCommandLine(std::string_view keyEqualsValue);
    // A key this program reads.
    static bool isKnown(const std::string& key);
    // The known key closest to `key` (fewest edits).
    static std::string nearestKnown(const std::string& key);
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    std::string get(const std::string& key, const std::string& fallback = "") const;
    double getNumber(const std::string& key, double fallback) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace simit::app

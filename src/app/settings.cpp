#include "app/settings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/number_text.h"

namespace simit::app {

namespace {

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// One known key: where its value lives in the record, read from and shown as text.
struct Key {
    std::string_view name;
    // Stores the value; false when it does not parse (the caller logs and keeps the old value).
    bool (*read)(Settings&, std::string_view);
    std::string (*show)(const Settings&);
    // What a value must be, for the warning about one that is not.
    std::string (*wants)();
};

// A number, stored as the field's type; settings text is read as a decimal number first.
// One the type cannot hold (a negative size, a count past its range) does not parse.
template <typename T>
bool readNumber(std::string_view text, T& field) {
    double v = 0;
    if (!parseNumber(text, v)) return false;
    if (!(v >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
          v <= static_cast<double>(std::numeric_limits<T>::max())))
        return false;
    field = static_cast<T>(v);
    return true;
}

// Integers say their range; a fraction's is wide enough not to matter.
template <typename T>
std::string numberWanted() {
    if constexpr (std::is_integral_v<T>)
        return fmt::format("a number from {} to {}", std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
    else
        return "a number";
}

std::string_view forceText(ads::Fill f) {
    switch (f) {
        case ads::Fill::Always: return "fill";
        case ads::Fill::Never: return "fail";
        case ads::Fill::Random: break;
    }
    return "";
}

#define SIMIT_TEXT_KEY(NAME, FIELD)                                                     \
    Key {                                                                               \
        NAME, [](Settings& s, std::string_view v) { s.FIELD = std::string(v); return true; }, \
            [](const Settings& s) { return std::string(s.FIELD); },                    \
            [] { return std::string("text"); }                                         \
    }
#define SIMIT_NUMBER_KEY(NAME, FIELD)                                                   \
    Key {                                                                               \
        NAME, [](Settings& s, std::string_view v) { return readNumber(v, s.FIELD); },  \
            [](const Settings& s) { return formatNumber(s.FIELD); },                   \
            [] { return numberWanted<decltype(std::declval<Settings&>().FIELD)>(); }   \
    }

// Every key the program reads, in the order of a settings file's sections.
const std::array<Key, 19>& keys() {
    static const std::array<Key, 19> table{{
        // Catalogue service and store links (the catalogue's own addresses are data).
        SIMIT_TEXT_KEY("catalogue.base_url", catalogue.baseUrl),
        SIMIT_TEXT_KEY("catalogue.ca_file", catalogue.http.caFile),
        SIMIT_TEXT_KEY("store.android_web_prefix", catalogue.androidWebPrefix),
        SIMIT_TEXT_KEY("store.ios_web_prefix", catalogue.iosWebPrefix),
        // Ad networks: unit ids of the first network, the second network's game id.
        SIMIT_TEXT_KEY("ads.google.banner_id", ads.bannerId),
        SIMIT_TEXT_KEY("ads.google.interstitial_id", ads.interstitialId),
        SIMIT_TEXT_KEY("ads.google.reward_id", ads.rewardId),
        SIMIT_TEXT_KEY("ads.google.test_device_id", ads.testDeviceId),
        SIMIT_TEXT_KEY("ads.vuno.game_id", ads.gameIdVuno),
        // The simulated networks of the desktop build and tests.
        SIMIT_NUMBER_KEY("ads.simulated.delay", simulatedAds.delay_s),
        SIMIT_NUMBER_KEY("ads.simulated.fill", simulatedAds.fill),
        // "fill" or "fail" forces every load's outcome; empty leaves it to chance.
        Key{"ads.simulated.force",
            [](Settings& s, std::string_view v) {
                if (v == "fill") s.simulatedAds.force = ads::Fill::Always;
                else if (v == "fail") s.simulatedAds.force = ads::Fill::Never;
                else if (v.empty()) s.simulatedAds.force = ads::Fill::Random;
                else return false;
                return true;
            },
            [](const Settings& s) { return std::string(forceText(s.simulatedAds.force)); },
            [] { return std::string("fill, fail or empty"); }},
        // Transfers.
        SIMIT_NUMBER_KEY("http.connect_timeout_ms", catalogue.http.connectTimeout_ms),
        SIMIT_NUMBER_KEY("http.total_timeout_ms", catalogue.http.totalTimeout_ms),
        SIMIT_NUMBER_KEY("http.max_body_bytes", catalogue.http.maxBodyBytes),
        SIMIT_NUMBER_KEY("http.max_redirects", catalogue.http.maxRedirects),
        // Whether a redirect may lead away from the catalogue's host and port (never from https to http).
        Key{"http.redirects_leave_host",
            [](Settings& s, std::string_view v) {
                if (v != "true" && v != "false") return false;
                s.catalogue.http.redirectsLeaveHost = v == "true";
                return true;
            },
            [](const Settings& s) { return std::string(s.catalogue.http.redirectsLeaveHost ? "true" : "false"); },
            [] { return std::string("true or false"); }},
        // The largest picture side a card needs; a larger picture is shrunk to it when it is stored.
        SIMIT_NUMBER_KEY("images.max_side", catalogue.maxImageSide),
        // Checked against the system's locale when the game is assembled.
        SIMIT_TEXT_KEY("language", language),
    }};
    return table;
}

#undef SIMIT_TEXT_KEY
#undef SIMIT_NUMBER_KEY

const Key* findKey(std::string_view name) {
    for (const Key& k : keys())
        if (k.name == name) return &k;
    return nullptr;
}

// The values a number setting may take where that is narrower than what its
// type holds: beyond them the game would wait forever, refuse every reply or
// picture, or follow a redirect chain without end.
struct Range {
    std::string_view key;
    double least, most;
};
constexpr Range kRanges[] = {
    {"ads.simulated.delay", 0, 60},
    {"ads.simulated.fill", 0, 1},
    {"http.connect_timeout_ms", 1, 600000},
    {"http.total_timeout_ms", 1, 3600000},
    {"http.max_body_bytes", 1, 1 << 30},
    {"http.max_redirects", 0, 20},
    {"images.max_side", 16, 4096},
};

const Range* rangeOf(std::string_view key) {
    for (const Range& r : kRanges)
        if (r.key == key) return &r;
    return nullptr;
}

// "a number from 1 to 600000": what a ranged setting must be.
std::string rangeWanted(const Range& r) {
    return fmt::format("a number from {} to {}", r.least, r.most);
}

// Whether `value` is a number outside the key's range (one that does not parse is the key's own reader's to refuse).
bool outOfRange(const Range& r, std::string_view value) {
    double v = 0;
    return parseNumber(value, v) && !(v >= r.least && v <= r.most);
}

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

bool Settings::isKnown(const std::string& key) { return findKey(key) != nullptr; }

std::string Settings::nearestKnown(const std::string& key) {
    std::string_view best;
    std::size_t bestDistance = 0;
    for (const Key& k : keys()) {
        const std::size_t d = editDistance(key, k.name);
        if (best.empty() || d < bestDistance || (d == bestDistance && k.name < best)) {
            best = k.name;
            bestDistance = d;
        }
    }
    return std::string(best);
}

void Settings::set(const std::string& key, std::string_view value) {
    const Key* known = findKey(key);
    if (!known) {
        unknown_[key] = std::string(value);
        return;
    }
    const std::string before = known->show(*this);
    const Range* range = rangeOf(key);
    if ((range && outOfRange(*range, value)) || !known->read(*this, value))
        log::warning("Setting {} = '{}' is not {}; using {}", key, value, range ? rangeWanted(*range) : known->wants(),
                     before);
}

std::vector<Settings::KeyInfo> Settings::keyInfo() {
    const Settings defaults;
    std::vector<KeyInfo> info;
    for (const Key& k : keys()) {
        const Range* range = rangeOf(k.name);
        info.push_back({std::string(k.name), range ? rangeWanted(*range) : k.wants(), k.show(defaults)});
    }
    return info;
}

bool Settings::setFromCommandLine(std::string_view kv) {
    if (!setFromArgument(kv)) return false;
    const std::string key = trim(kv.substr(0, kv.find('=')));
    if (!isKnown(key))
        log::warning("--set {}: there is no such setting (did you mean {}?); it is kept but nothing reads it", key,
                     nearestKnown(key));
    return true;
}

bool Settings::setFromArgument(std::string_view kv) {
    const auto eq = kv.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string key = trim(kv.substr(0, eq));
    if (key.empty()) return false;
    set(key, trim(kv.substr(eq + 1)));
    return true;
}

bool Settings::loadFile(const std::string& path) {
    const Result<std::string> read = files::readText(path, files::caps::kSettings);
    if (!read) {
        log::error("Cannot read the settings file {}: {}", path, read.message());
        return false;
    }
    loadText(*read, path);
    return true;
}

void Settings::loadText(std::string_view text, const std::string& path) {
    int n = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++n;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (!setFromArgument(t)) {
            log::warning("Settings file {} line {}: not a 'key = value' line, skipped", path, n);
            continue;
        }
        const std::string key = trim(std::string_view(t).substr(0, t.find('=')));
        if (!isKnown(key))
            log::warning("Settings file {} line {}: {}: there is no such setting (did you mean {}?); it is kept but "
                         "nothing reads it",
                         path, n, key, nearestKnown(key));
    }
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    if (const Key* known = findKey(key)) return known->show(*this);
    auto it = unknown_.find(key);
    return it == unknown_.end() ? fallback : it->second;
}

}  // namespace simit::app

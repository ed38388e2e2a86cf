#include "app/settings.h"

#include <algorithm>
#include <sstream>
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
}  // namespace

Settings::Settings() {
    // Catalogue service and store links (the catalogue's own addresses are data).
    values_["catalogue.base_url"] = "https://catalogue.invalid";
    values_["catalogue.ca_file"] = "";
    values_["store.android_web_prefix"] = "https://play.google.com/store/apps/";
    values_["store.ios_web_prefix"] = "https://apps.";
    // Ad networks: unit ids of the first network, the second network's game id.
    values_["ads.google.banner_id"] = "ca-app-pub-0000000000000000/0000000001";
    values_["ads.google.interstitial_id"] = "ca-app-pub-0000000000000000/0000000002";
    values_["ads.google.reward_id"] = "ca-app-pub-0000000000000000/0000000003";
    values_["ads.google.test_device_id"] = "";
    values_["ads.vuno.game_id"] = "0000000";
    values_["ads.simulated.delay"] = "2";
    values_["ads.simulated.fill"] = "0.9";
    // Transfers.
    values_["http.connect_timeout_ms"] = "10000";
    values_["http.total_timeout_ms"] = "30000";
    values_["http.max_body_bytes"] = "16777216";
    values_["http.max_redirects"] = "5";
    // A card shows its picture at most a few hundred pixels wide (40 % of a
    // 380-unit card on a 400-unit canvas: about 150 units, some 400 pixels on
    // a 1080-pixel-wide screen); 512 covers that with room, and a larger
    // picture is refused before its pixels are decoded.
    values_["images.max_side"] = "512";
    // Simulated ads: "fill" or "fail" forces every load's outcome; empty leaves it to chance.
    values_["ads.simulated.force"] = "";
    // The game's texts and the other-games panel: auto (the system's language), en or tr.
    values_["language"] = "auto";
}

namespace {
std::size_t editDistance(const std::string& a, const std::string& b) {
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

bool Settings::isKnown(const std::string& key) {
    static const Settings defaults;
    return defaults.has(key);
}

std::string Settings::nearestKnown(const std::string& key) {
    static const Settings defaults;
    std::string best;
    std::size_t bestDistance = 0;
    for (const auto& [known, value] : defaults.all()) {
        const std::size_t d = editDistance(key, known);
        if (best.empty() || d < bestDistance) {
            best = known;
            bestDistance = d;
        }
    }
    return best;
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
    values_[key] = trim(kv.substr(eq + 1));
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
    std::istringstream in{std::string(text)};
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (!setFromArgument(t)) log::warning("Settings file {} line {}: not a 'key = value' line, skipped", path, n);
    }
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double Settings::getNumber(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    double v = 0;
    if (!parseNumber(it->second, v)) {
        log::warning("Setting {} = '{}' is not a number; using {}", key, it->second, fallback);
        return fallback;
    }
    return v;
}

}  // namespace simit::app

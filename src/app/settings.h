// Deployment settings: the values a deployment supplies (catalogue address,
// store web prefixes, ad unit ids, ...) and tuning for the desktop build,
// as one typed record whose members' initial values are the defaults (the
// only place they are written). Read from a settings file ("key = value"
// lines, '#' comments) and from --set KEY=VALUE on the command line, which
// wins; each value is parsed once, as it is read. Unknown keys are kept as
// text (a later version may read them), but a warning, from --set or a
// settings file alike, names the nearest known key (a typo is the likelier
// cause); a malformed line is logged and skipped, and a value that does not
// parse is logged and leaves the setting as it was.
// Built once at start-up on the main thread, then read-only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_config.h"
#include "platform/ads/simulated_config.h"
#include "platform/paths.h"
#include "services/ads_config.h"

namespace simit::app {

class Settings {
public:
    // catalogue.base_url, store.android_web_prefix, store.ios_web_prefix, images.max_side,
    // and in `catalogue.http`: catalogue.ca_file and http.*.
    Pexa::GameList::CatalogueConfig catalogue;
    // ads.google.banner_id, ads.google.interstitial_id, ads.google.reward_id,
    // ads.google.test_device_id, ads.vuno.game_id.
    AdsConfig ads;
    // ads.simulated.delay, ads.simulated.fill, ads.simulated.force ("fill", "fail" or empty).
    ads::SimulatedAdsConfig simulatedAds;
    // The game's texts and the other-games panel: auto (the system's language), en or tr.
    std::string language = "auto";
    // Not a key: where the game keeps its files (--data-dir, else the XDG folders; the web's own).
    paths::Folders folders;

    // Reads a settings file over the current values; false (with a log line) when it can't be read.
    bool loadFile(const std::string& path);
    // Reads settings-file text over the current values; `source` names it in log lines.
    void loadText(std::string_view text, const std::string& source);
    // Parses "key=value"; false when it has no '=' or an empty key.
    bool setFromArgument(std::string_view keyEqualsValue);
    // The same for --set on the command line, with the warning for an unknown key.
    bool setFromCommandLine(std::string_view keyEqualsValue);
    // Sets one key from its text; a known key's value is parsed (a bad one is logged and ignored).
    void set(const std::string& key, std::string_view value);

    // A key this program reads.
    static bool isKnown(const std::string& key);
    // The known key closest to `key` (fewest edits).
    static std::string nearestKnown(const std::string& key);

    // A key's value as settings text (a known key's current value, an unknown key's kept text).
    std::string get(const std::string& key, const std::string& fallback = "") const;

    // Every key this program reads, in the table's order: its name, what its value must
    // be and its default, as settings text.
    struct KeyInfo {
        std::string name;
        std::string wants;
        std::string defaultValue;
    };
    static std::vector<KeyInfo> keyInfo();
    // What --help-settings prints: every key with its type, default and meaning (settings_help.cpp).
    static std::string help();

private:
    std::map<std::string, std::string> unknown_;
};

}  // namespace simit::app

// What --help-settings prints: each key the settings table holds, with what
// its value must be, its default and one line on what it does. A key without
// its line here is shown with "(no description)", and a test holds the two
// lists to each other.
#include <array>
#include <string_view>
#include <utility>

#include "app/settings.h"

namespace simit::app {

namespace {

// Lookup is by name, so the order is free. The size is written out: a new setting raises it here
// and in the key table in settings.cpp. Too many lines do not compile, but too few leave blank
// pairs without an error.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kAbout{{
    {"catalogue.base_url",
     "The catalogue service's address (https://host/path; \"/rawdata\" and \"/image?...\" are added). "
     "Empty: the other-games panel is off and no request is made."},
    {"catalogue.ca_file", "A PEM file of extra certificate authorities the catalogue's transfers trust, besides the "
                          "system's."},
    {"store.android_web_prefix", "The web address that stands for \"market://\" in a store link (the share text, the "
                                 "desktop's rate button)."},
    {"store.ios_web_prefix", "The web address that stands for \"itms-apps://\" in a store link."},
    {"ads.google.banner_id", "The first ad network's banner unit id."},
    {"ads.google.interstitial_id", "The first ad network's interstitial unit id."},
    {"ads.google.reward_id", "The first ad network's rewarded video unit id."},
    {"ads.google.test_device_id", "A device the first ad network shows test ads on (empty: none)."},
    {"ads.vuno.game_id", "The second ad network's game id."},
    {"ads.simulated.delay", "Seconds of game time a simulated ad takes to load (desktop build and tests)."},
    {"ads.simulated.fill", "The chance, from 0 to 1, that a simulated ad load is filled."},
    {"ads.simulated.force", "\"fill\" or \"fail\" decides every simulated ad load; empty leaves it to chance."},
    {"http.connect_timeout_ms", "Milliseconds a catalogue transfer may take to connect."},
    {"http.total_timeout_ms", "Milliseconds a whole catalogue transfer may take."},
    {"http.max_body_bytes", "The largest catalogue reply taken, in bytes; a larger one is refused."},
    {"http.max_redirects", "Redirects a catalogue transfer follows."},
    {"http.redirects_leave_host", "Whether a catalogue transfer may follow a redirect to another host or port (never "
                                  "from https to plain http)."},
    {"images.max_side", "The largest side, in pixels, of a catalogue picture; a larger one is refused before it is "
                        "decoded."},
    {"language", "The language of the game's texts and the other-games panel: auto (the system's locale, from LANG "
                 "and friends), en or tr."},
}};

// The returned view points at constant text, so it stays valid after the call.
std::string_view about(std::string_view key) {
    for (const auto& [name, line] : kAbout)
        if (name == key) return line;
    return "(no description)";
}

// `text` in lines of at most `width` characters, each after `indent`.
std::string wrapped(std::string_view text, std::string_view indent, std::size_t width) {
    // Fills lines greedily, word by word. With a width of 4, "a bb ccc" gives "a bb" (1 + 1 + 2 =
    // 4 fits) and then "ccc", since 4 + 1 + 3 = 8 does not fit. The indent is not counted in the
    // width.
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string_view word = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        // The 1 is the joining space. An empty line is never flushed, so a word longer than the
        // width gets a line of its own, uncut.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += std::string(indent) + line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // Steps over the space just found, or to the end of the text after the last word, which
        // ends the loop.
        at = space == std::string_view::npos ? text.size() : space + 1;
    }
    // The last line is still pending when the words run out; empty text adds nothing at all.
    if (!line.empty()) out += std::string(indent) + line + '\n';
    return out;
}

}  // namespace

// Needs no loaded settings: keyInfo takes the defaults from a fresh record, so the output is the
// same whatever a file or --set has changed.
std::string Settings::help() {
    std::string out =
        "Settings: 'key = value' lines in a file read with --settings FILE ('#' starts a comment), or\n"
        "--set KEY=VALUE on the command line, which wins; the web page reads settings.txt beside it.\n"
        "A key the game does not know is kept, with a warning naming the nearest known one.\n";
    for (const KeyInfo& k : keyInfo()) {
        // For http.max_redirects this line reads "a number from 0 to 20; default: " followed by
        // the quoted value.
        out += "\n  " + k.name + "\n      " + k.wants + "; default: ";
        // A blank default is spelled out as the bare word empty; the quotes mark real values, such
        // as 'auto' for language.
        out += k.defaultValue.empty() ? std::string("empty") : "'" + k.defaultValue + "'";
        out += '\n';
        // Six spaces of indent and 74 characters of text keep wrapped lines within 80 columns.
        out += wrapped(about(k.name), "      ", 74);
    }
    return out;
}

}  // namespace simit::app

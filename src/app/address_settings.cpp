/*
 * Turns the query part of a web address into Options, letting through only what two lists allow.
 * parseQuery splits and decodes the text; applyAddress then looks each name up in kParameters, or
 * for "set" in isSettableFromAddress, in the order of the address. An option is read into a copy
 * that replaces the result only when it was understood and within the limits, so a bad parameter
 * costs nothing but itself. seedFromAddress takes the same first step but picks out the seed
 * alone.
 */
#include "app/address_settings.h"

#include <array>

#include "platform/log.h"
#include "progress/replay_code.h"

namespace simit::app {

namespace {

// Gives -1 for anything but a hex digit, so both digits must be tested before they are combined.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in a single pass and never looks at its own output again: "%2541" becomes "%41", not
// "A". An escape cut off by the end, as in "%4", is copied unchanged.
std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // "%7E" gives 7 * 16 + 14 = 126, the character '~'.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;  // a stray '%' stays as it is
        }
    }
    return out;
}

// The address's parameters and the options they stand for: what a link may ask.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kParameters{{
    {"bot", "bot"},
    {"runs", "runs"},
    {"seed", "seed"},
    {"bot-miss-after", "bot-miss-after"},
    {"bot-decline-continue", "bot-decline-continue"},
    {"bot-reaction", "bot-reaction"},
    {"bot-trace", "bot-trace"},
    {"table", "bot-table"},
    {"frames", "frames"},
    {"headless", "headless"},
    {"replay", "replay"},
    {"mute", "mute"},
}};

// An empty result means the name is not a parameter. The match is exact and on the address's name:
// "table" gives "bot-table", while "bot-table" itself gives nothing.
std::string_view optionOf(std::string_view key) {
    for (const auto& [parameter, option] : kParameters)
        if (key == parameter) return option;
    return {};
}

// A link is anyone's: the bot's work it asks for stays within bounds.
bool withinLinkLimits(const Options& o) { return o.runs <= 100000 && o.botMissAfter <= 1000000; }

// The key is logged whole because it has already matched an entry of kParameters and so is short.
void malformed(const std::string& key, const std::string& value) {
    // A link's value may be long: the log gets its start.
    const std::string shown = value.size() > 60 ? value.substr(0, 60) + "..." : value;
    log::warning("Address parameter {}={} is not understood; ignored", key, shown);
}

}  // namespace

// Splits first and decodes each piece afterwards, so an encoded "%26" or "%3D" inside a value does
// not divide it.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        // The npos case needs its own branch: npos + 1 wraps to 0, which would keep the same query
        // and loop for ever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        // Only the first '=' divides, so "set=language=nl" gives the key "set" and the value
        // "language=nl".
        out.emplace_back(decode(part.substr(0, eq)),
                         eq == std::string_view::npos ? std::string() : decode(part.substr(eq + 1)));
    }
    return out;
}

bool isSettableFromAddress(std::string_view key) {
    static constexpr std::array<std::string_view, 4> allowed{"ads.simulated.delay", "ads.simulated.fill",
                                                             "ads.simulated.force", "language"};
    for (std::string_view a : allowed)
        if (key == a) return true;
    return false;
}

std::optional<std::uint64_t> seedFromAddress(std::string_view query) {
    Options o;
    for (const auto& [key, value] : parseQuery(query))
        if (key == "seed") {
            // Read into a copy, so after "seed=7&seed=x" the 7 still stands.
            Options read = o;
            if (!readOption(read, "seed", value)) o = std::move(read);
        }
    return o.seed;
}

Options applyAddress(std::string_view query) {
    Options o;
    for (const auto& [key, value] : parseQuery(query)) {
        if (key == "set") {
            const auto eq = value.find('=');
            // An empty name covers both "set=language", which has no second '=', and "set==nl".
            const std::string name = eq == std::string::npos ? std::string() : value.substr(0, eq);
            if (name.empty()) {
                log::warning("Address parameter set={} is not 'key=value'; ignored", value);
            } else if (!isSettableFromAddress(name)) {
                log::warning("Address parameter set={}: the address may not set {}; it comes from the served "
                             "settings file only",
                             value, name);
            } else {
                o.sets.push_back(value);
            }
            continue;
        }
        const std::string_view option = optionOf(key);
        // Other parameters belong to whoever linked the page (a campaign tag, ...): not ours.
        if (option.empty()) continue;
        // One character more than the limit is kept, so a code that is too long stays too long
        // instead of being cut to a length that fits.
        if (option == "replay") {
            // What to replay, and nothing else: read (within its caps) when the menu offers it.
            o.replay = value.substr(0, replay_code::kMostChars + 1);
            continue;
        }
        // The limits are checked after reading, on the copy: "runs=100001" reads well but is
        // dropped, and the earlier number of runs remains.
        Options read = o;
        if (readOption(read, option, value) || !withinLinkLimits(read)) malformed(key, value);
        else o = std::move(read);
    }
    return o;
}

}  // namespace simit::app

/*
 * Splits the two addresses of a redirect into scheme, host and port with originOf, which
 * redirectRefusal then compares, returning the reason to refuse or an empty string. A failed parse
 * shows only in the ok flag, so that is checked before the other fields are used. Nothing is kept
 * between calls.
 */
#include "platform/http_redirect.h"

#include <fmt/format.h>

namespace simit {

namespace {

struct Origin {
    std::string scheme;  // lower case
    std::string host;    // lower case, brackets of an IPv6 address kept
    std::string port;    // as written, or the scheme's own
    // Stays false without a host or with another scheme, even if other fields are already filled.
    bool ok = false;
};

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Origin originOf(std::string_view url) {
    Origin o;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return o;
    o.scheme = lower(url.substr(0, colon));
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return o;
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else if (const std::size_t c = authority.rfind(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
    }
    if (host.empty()) return o;
    o.host = lower(host);
    o.port = !port.empty() ? std::string(port) : o.scheme == "https" ? "443" : o.scheme == "http" ? "80" : "";
    o.ok = o.scheme == "http" || o.scheme == "https";
    return o;
}

}  // namespace

std::string redirectRefusal(std::string_view from, std::string_view to, bool otherHostsAllowed) {
    const Origin a = originOf(from), b = originOf(to);
    if (!b.ok) return fmt::format("{} is not an http or https address", to);
    if (!a.ok) return fmt::format("{} is not an http or https address", from);
    // Tested before otherHostsAllowed, so that permission never covers a drop to http.
    if (a.scheme == "https" && b.scheme == "http") return "it lowers https to http";
    if (otherHostsAllowed || (a.host == b.host && a.port == b.port)) return {};
    // http to https on the same host, each on its scheme's own port, is the same service made secure.
    if (a.host == b.host && a.scheme == "http" && b.scheme == "https" && a.port == "80" && b.port == "443") return {};
    return fmt::format("it leaves {}:{} for {}:{}", a.host, a.port, b.host, b.port);
}

}  // namespace simit

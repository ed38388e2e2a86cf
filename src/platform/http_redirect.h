// Where a redirect may lead: the rule every HTTP client of the game follows
// before it takes a redirect. A redirect may not lower https to http (that
// would hand a secure request's answer to anyone on the path), and may not
// leave the host and port it was sent to (another service could then answer
// for the catalogue's) unless the deployment allows that; going from http to
// https on the same host is a raise, and is taken. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace simit {

// Empty when a redirect from `from` to `to` (both absolute http or https
// addresses) may be followed; else why not, in words for the log.
std::string redirectRefusal(std::string_view from, std::string_view to, bool otherHostsAllowed);

}  // namespace simit

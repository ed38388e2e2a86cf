// The desktop URL opener: starts the desktop's opener program (xdg-open)
// with the address as its one argument, found on PATH and started directly
// (posix_spawnp), never through a shell, so no character of the address is
// ever interpreted. It does not wait for the program; a helper thread reaps
// it. A program that cannot be started is logged and open() returns false.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/url_opener.h"

namespace simit {

// `program` is the opener to start ("xdg-open" unless told).
std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program = "xdg-open");

}  // namespace simit

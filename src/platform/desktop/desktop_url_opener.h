// The desktop URL opener: starts the desktop's opener program (xdg-open)
// with the address as its one argument, found on PATH and started directly
// (posix_spawnp), never through a shell, so no character of the address is
// ever interpreted. It does not wait for the program: poll() reads its exit
// status as it comes (0: opened; else, as with no browser, not opened, with
// a log line) and takes a program still running after `answerWithin_s` as
// having opened it (a helper thread reaps it then). A program that cannot be
// started is logged, told done as not opened, and open() returns false.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/url_opener.h"

namespace simit {

// `program` is the opener to start ("xdg-open" unless told).
std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program = "xdg-open", double answerWithin_s = 2.0);

}  // namespace simit

// The system's language setting as a locale name ("tr_TR.UTF-8", "en-GB",
// ...): on the desktop and in headless runs the first non-empty of LC_ALL,
// LC_MESSAGES and LANG; empty when none is set. A browser backend answers
// with the browser's language instead. Main thread.
#pragma once

#include <string>

namespace simit {

std::string systemLocale();

}  // namespace simit

/*
 * Reads the environment on each call and returns the value unchanged, encoding suffix included; an
 * empty variable counts as unset.
 */
#include "platform/locale.h"

#include <cstdlib>

namespace simit {

std::string systemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

}  // namespace simit

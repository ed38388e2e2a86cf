/*
 * Takes the process's age and memory from text files under /proc, and the wall clock from the
 * system clock.
 */
#include "platform/desktop/process_clock.h"

#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace simit {

double msSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start time in clock ticks since boot.
    std::ifstream stat("/proc/self/stat");
    const std::string s((std::istreambuf_iterator<char>(stat)), {});
    // The name may itself contain spaces and brackets, so fields are counted from the last closing
    // bracket.
    const auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    unsigned long long start = 0;
    int field = 2;  // the process name, in brackets, is field 2
    // Each space starts a field: the first after the bracket starts field 3, the twentieth field
    // 22.
    for (std::size_t i = close + 1; i < s.size(); ++i) {
        if (s[i] != ' ') continue;
        if (++field == 22) {
            start = std::strtoull(s.c_str() + i + 1, nullptr, 10);
            break;
        }
    }
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    if (!(up >> uptime) || start == 0) return -1;
    // With an uptime of 5000.25 s and a start at tick 500000, 100 ticks a second give 250 ms.
    return (uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    // strtol skips the padding after the label and stops at the unit.
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double wallClockMs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

}  // namespace simit

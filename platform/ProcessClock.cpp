#include "platform/ProcessClock.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace orvalde {

namespace {

// Field 22 of /proc/self/stat: the start in clock ticks since boot. The command name before it may
// hold spaces and parentheses, so counting starts after its last closing parenthesis.
bool StartTicks(unsigned long long& ticks) {
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string::size_type nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return false;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number < 22; ++number) fields >> field;
    return static_cast<bool>(fields >> ticks);
}

}  // namespace

double SecondsSinceProcessStart() {
    unsigned long long ticks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!StartTicks(ticks) || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double nowSeconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return nowSeconds - static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

}  // namespace orvalde

#include "app/crewrun/StartupClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace crewrun {
namespace {

// Taken while the program's globals are set up, as close to its start as code can get.
const auto kProgramStart = std::chrono::steady_clock::now();

}  // namespace

double StartupClock::SinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command
    // name (field 2) may hold spaces, so count from its closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) ticks = std::stoull(field);
    }
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks == 0 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - double(ticks) * 1000.0 / double(hz);
}

double StartupClock::SinceProgramStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     kProgramStart)
        .count();
}

}  // namespace crewrun

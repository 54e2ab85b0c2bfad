#pragma once

namespace crewrun {

/// How long this process has been running, for start-up measurements.
class StartupClock {
public:
    /// Milliseconds since the kernel started the process (from /proc; 10 ms steps), or a
    /// negative number where that is not available.
    static double SinceProcessStart();
    /// Milliseconds since the program's static initialisation (before main, after loading).
    static double SinceProgramStart();
};

}  // namespace crewrun

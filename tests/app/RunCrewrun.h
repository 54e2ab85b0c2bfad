#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace crewtest {

/// What a finished crewrun process left behind.
struct ProcessResult {
    /// Exit code; -1 when it did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the built crewrun with `args` in the source folder and waits for it (at most
/// `limitSeconds`: then it is killed and the exit code is -1).
ProcessResult RunCrewrun(const std::vector<std::string>& args, unsigned limitSeconds = 120);
/// As RunCrewrun, calling `during` with the process id while it runs (before the wait).
ProcessResult RunCrewrunWhile(const std::vector<std::string>& args,
                              const std::function<void(pid_t)>& during,
                              unsigned limitSeconds = 120);

/// Path of a file under tests/data.
std::string TestData(const std::string& name);

}  // namespace crewtest

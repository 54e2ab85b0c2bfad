/*
 * Starts the built program with fork and execv, sends its output and errors to files in a
 * temporary folder, and returns them with the exit code once it has ended. RunCrewrun is
 * RunCrewrunWhile with no callback. With files in place of pipes, the child cannot block on a full
 * pipe while the parent sits in the callback or in waitpid.
 */
#include "RunCrewrun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/SourceDir.h"
#include "support/TempFolder.h"

namespace crewtest {

ProcessResult RunCrewrun(const std::vector<std::string>& args, unsigned limitSeconds) {
    return RunCrewrunWhile(args, {}, limitSeconds);
}

ProcessResult RunCrewrunWhile(const std::vector<std::string>& args,
                              const std::function<void(pid_t)>& during, unsigned limitSeconds) {
    platform::testing::TempFolder dir;
    const std::string outPath = dir.File("stdout");
    const std::string errPath = dir.File("stderr");
    // Holds bare pointers into program and copies, so neither may change or go away before execv.
    std::vector<char*> argv;
    std::string program = CREWRUN_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        // A run that hangs (waiting on a FIFO, say) dies instead of stalling the tests.
        alarm(limitSeconds);
        // A pending alarm survives execv, so the limit holds for the new program.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProcessResult result;
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    if (during) during(pid);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "waitpid failed";
    // A child ended by a signal, the alarm's included, does not count as exited and keeps the -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = platform::testing::TempFolder::Read(outPath);
    result.err = platform::testing::TempFolder::Read(errPath);
    return result;
}

std::string TestData(const std::string& name) {
    return SourceDir() + "/tests/data/" + name;
}

}  // namespace crewtest

/*
 * Runs a list of crewrun calls, each in its own process, and puts the exit code and error text
 * back into its entry. Children start in list order up to the limit, and `running` maps each
 * process back to its entry, so they may end in any order. Each child's error output goes to its
 * own temporary file, which is read and removed once the child ends. If this program's path cannot
 * be found, the runs happen here one after the other instead.
 */
#include "app/crewrun/BotJobs.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "app/crewrun/Commands.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

extern char** environ;
#endif

namespace crewrun {
namespace {

void RunHere(ChildRun& run) {
    std::vector<std::string_view> args(run.args.begin(), run.args.end());
    std::ostringstream out, err;
    run.exitCode = Main(args, out, err);
    run.err = err.str();
}

}  // namespace

void RunChildren(std::vector<ChildRun>& runs, int jobs, const std::string& program) {
#if defined(__EMSCRIPTEN__)
    (void)jobs;
    (void)program;
    for (ChildRun& run : runs)
        RunHere(run);
#else
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string self =
        program.empty() ? fs::read_symlink("/proc/self/exe", ec).string() : program;
    if (ec || self.empty()) {
        for (ChildRun& run : runs)
            RunHere(run);
        return;
    }
    std::map<pid_t, size_t> running;
    std::vector<std::string> errFiles(runs.size());
    auto collect = [&](pid_t pid, int status) {
        const size_t i = running.at(pid);
        running.erase(pid);
        ChildRun& run = runs[i];
        // A child stopped by a signal has no exit code, so it reports -1 and a line saying so.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errFiles[i]);
        std::ostringstream text;
        text << in.rdbuf();
        run.err = text.str();
        if (!WIFEXITED(status)) run.err += "crewrun: the child process was stopped by a signal\n";
        fs::remove(errFiles[i], ec);
    };
    // False means there was nothing left to wait for or the wait failed; both loops that call this
    // then stop instead of spinning.
    auto waitOne = [&] {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid > 0 && running.count(pid)) collect(pid, status);
        return pid > 0;
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        // Waits for a free place before starting the next child; a limit of 0 or less counts as 1.
        while (int(running.size()) >= std::max(jobs, 1) && waitOne()) {
        }
        std::string pattern = (fs::temp_directory_path(ec) / "crewrun-child-XXXXXX").string();
        char* name = pattern.data();
        const int fd = mkstemp(name);
        if (fd < 0) {
            runs[i].err = "crewrun: cannot make a file for a child's messages\n";
            continue;
        }
        close(fd);
        errFiles[i] = name;
        // These pointers lead into `path` and the entry's own strings, which must stay unchanged
        // until the spawn returns.
        std::vector<char*> argv;
        std::string path = self;
        argv.push_back(path.data());
        for (std::string& a : runs[i].args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, name, O_WRONLY | O_TRUNC, 0600);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            runs[i].err = "crewrun: cannot start a child process\n";
            fs::remove(name, ec);
            continue;
        }
        running[pid] = i;
    }
    while (!running.empty() && waitOne()) {
    }
#endif
}

}  // namespace crewrun

/*
 * Reloads the running scene when its data changes on disk. A timed poll after a frame collects
 * changed paths; a changed level description is first turned into scenes again. The current scene
 * is then tried out in a child process, and only if that succeeds are cached assets re-read and
 * the scene loaded here. A failing step ends the reload and puts its message in the log and the
 * inspector.
 */
#include "app/crewrun/HotReload.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/crewrun/Inspector.h"
#include "app/crewrun/LevelsCommand.h"
#include "platform/data/AssetCache.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"

namespace crewrun {
namespace {

namespace fs = std::filesystem;
constexpr auto kScanEvery = std::chrono::milliseconds(250);

// Loads the scene in a crewrun process of its own, with fresh caches: a bad file cannot
// touch the running game. Empty when it loaded, else what it printed.
std::string CheckInOwnProcess(const std::string& scene, const std::string& root) {
    int fds[2];
    if (pipe(fds) != 0) return "cannot start the check (no pipe)";
    const pid_t pid = fork();
    if (pid == 0) {
        // Only the child's error output goes into the pipe; its standard output is dropped, so it
        // does not mix with the game's.
        dup2(fds[1], STDERR_FILENO);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // /proc/self/exe starts the same program that is running, so the check uses the same
        // loaders. It asks for zero frames, as only loading matters.
        execl("/proc/self/exe", "crewrun", "sim", "--scene", scene.c_str(), "--assets",
              root.c_str(), "--frames", "0", "--log-level", "error", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffered output the
        // child copied from the game.
        _exit(127);
    }
    // The parent has to drop its write end, or the read loop below would never see the end of the
    // pipe.
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n = 0;
    // Keeps reading once 64 KiB are stored but throws the rest away; a child blocked on a full
    // pipe would never exit.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        if (text.size() < (1u << 16)) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return "cannot start the check (fork)";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Its lines are shown as this process's own.
    for (size_t at = 0; (at = text.find("error: ", at)) != std::string::npos;) {
        // Strips the prefix at the start of a line only; "error: " in the middle of a message
        // stays.
        if (at == 0 || text[at - 1] == '\n') {
            text.erase(at, 7);
        } else {
            at += 7;
        }
    }
    return text.empty() ? "the scene does not load (exit " + std::to_string(status) + ")" : text;
}

}  // namespace

// watch_ is built from root_ and levels_, so both must be declared before it. Its first scan
// happens here, so files as they are now count as unchanged.
HotReload::HotReload(std::string assetRoot, std::string levelsFile, Inspector& inspector)
    : root_(std::move(assetRoot)),
      levels_(std::move(levelsFile)),
      inspector_(inspector),
      watch_({root_}, {levels_}),
      nextScan_(std::chrono::steady_clock::now() + kScanEvery) {}

void HotReload::AfterFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextScan_) return;
    // Counted from now rather than from the missed time, so a long frame is followed by one scan,
    // not several.
    nextScan_ = now + kScanEvery;
    const std::vector<std::string> changed = watch_.Changed();
    if (!changed.empty()) Reload(changed);
}

void HotReload::Fail(const std::string& message) {
    platform::Console::Warning("hot reload: " + message + "; the scene keeps running as it was");
    inspector_.Message("Reload failed, the old scene runs on:\n" + message);
    inspector_.Visible(true);
}

void HotReload::Reload(const std::vector<std::string>& changed) {
    std::vector<std::string> files = changed;
    if (std::find(files.begin(), files.end(), levels_) != files.end()) {
        std::ostringstream out, err;
        const std::string_view args[] = {"--in", levels_, "--assets", root_};
        if (LevelsCommand(args, out, err) != 0) {
            Fail("the level description: " + err.str());
            return;
        }
        // The scenes it wrote are part of this reload, not the next.
        for (std::string& f : watch_.Changed())
            files.push_back(std::move(f));
    }
    platform::SceneManager& scenes = platform::SceneManager::Get();
    const std::string scene = scenes.LoadedFrom();
    // With no scene loaded from a file there is nothing to check or load again.
    if (scene.empty()) return;
    // Comes before the cache is touched, so a scene that fails here leaves the game's assets as
    // they were.
    if (const std::string problem = CheckInOwnProcess(scene, root_); !problem.empty()) {
        Fail(problem);
        return;
    }
    // Changed templates and settings are read again in place, so what outlives the scene
    // (the kept managers) holds the new ones too.
    auto& cache = platform::Engine::Current().System<platform::AssetCache>();
    std::error_code ec;
    for (const std::string& f : files) {
        fs::path rel = fs::relative(f, root_, ec);
        // Skips files outside the asset root, which have no asset path.
        if (ec || rel.empty() || *rel.begin() == "..") continue;
        const std::string path = rel.replace_extension().generic_string();
        // Assets not in the cache need no refresh.
        if (!cache.Find(path)) continue;
        if (platform::DataResult<platform::Asset*> r = cache.Reload(path); !r) {
            Fail(r.Error().Message());
            return;
        }
    }
    if (!scenes.LoadScene(scene)) {
        Fail(scenes.LastError());
        return;
    }
    // Clears the message a previous failed reload may have left.
    inspector_.Message("");
    platform::Console::Info("hot reload: " + scene + " loaded again");
}

}  // namespace crewrun

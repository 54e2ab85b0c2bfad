#include "PrivateDisplay.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::testing {

PrivateDisplay::PrivateDisplay() {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        ok_ = true;
        return;
    }
    // A server that went away at once (a display number raced for) is started again.
    for (int attempt = 0; attempt < 5 && !ok_; ++attempt) {
        Start();
        if (ok_ && !SdlReaches()) Stop();
    }
}

PrivateDisplay::~PrivateDisplay() {
    Stop();
}

bool PrivateDisplay::SdlReaches() {
    if (SDL_VideoInit("x11") != 0) return false;
    SDL_VideoQuit();
    return true;
}

void PrivateDisplay::Start() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // Never hold the test's output open, and go when the test process goes, even if
        // it dies before the destructor runs.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server resets when its last client leaves, and
        // refuses connections meanwhile; SDL's driver probe connects and leaves once.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n <= 0) return;
    const std::string number(buf, buf + n - (buf[n - 1] == '\n' ? 1 : 0));
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    ok_ = true;
}

void PrivateDisplay::Stop() {
    if (pid_ > 0) {
        unsetenv("DISPLAY");
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    ok_ = false;
}

}  // namespace platform::testing

#include "platform/storage/FileLock.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

FileLock::FileLock([[maybe_unused]] const std::string& path) {
#ifndef __EMSCRIPTEN__
    // The lock file stays: removing it would let a waiter lock a file no newcomer sees.
    const std::string lockPath = path + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
#endif
}

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
#endif
    fd_ = -1;
}

}  // namespace platform

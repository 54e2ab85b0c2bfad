#include "platform/file/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// O_NONBLOCK makes opening a FIFO return at once instead of waiting for its other end; it
// changes nothing for a regular file, and is cleared before any read or write.
int OpenChecked(const std::string& path, int flags, std::string& error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        // A FIFO without a reader refuses a non-blocking writer with ENXIO.
        error = err == ENXIO ? "not a regular file" : std::strerror(err);
        if (err == ENOENT && (flags & O_CREAT) == 0) error = "file not found";
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder, not a regular file" : "not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

bool RegularFile::Read(const std::string& path, size_t maxBytes, std::string& out,
                       std::string& error) {
    out.clear();
    const int fd = OpenChecked(path, O_RDONLY, error);
    if (fd < 0) return false;
    // One byte past the limit, so a file over it is caught however it grew.
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read the file: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > maxBytes) {
            error = "file is larger than the limit of " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

std::FILE* RegularFile::OpenForWriting(const std::string& path, std::string& error) {
    // Not O_TRUNC here: a FIFO or device must not be touched before it is refused.
    const int fd = OpenChecked(path, O_WRONLY | O_CREAT, error);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace platform

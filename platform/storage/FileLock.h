#pragma once

#include <string>

namespace platform {

/// An advisory lock on "<path>.lock", held from construction to destruction: every process
/// that opens the same store takes it around its read-merge-write, so their writes take turns.
/// Blocks while another process holds it (a write takes milliseconds). When the lock file
/// cannot be made (a read-only folder) nothing is locked and `Held()` says so; the write that
/// follows then fails on its own. The browser build has one process per store: no lock.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    /// Lets go before the end of the scope (a process must not wait on its own lock).
    void Release();

private:
    int fd_ = -1;
};

}  // namespace platform

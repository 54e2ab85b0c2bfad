#include "platform/storage/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Syncing the folder makes a rename or a new entry in it survive a power cut.
bool SyncFolder(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open folder '" + folder + "': " + ErrnoText(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = "cannot sync folder '" + folder + "': " + ErrnoText(errno);
    ::close(fd);
    return ok;
}

bool MakeFolders(const std::string& folder, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = "'" + folder + "' is not a folder";
        return false;
    }
    if (errno != ENOENT) {
        error = "cannot reach folder '" + folder + "': " + ErrnoText(errno);
        return false;
    }
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent, error)) return false;
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot create folder '" + folder + "': " + ErrnoText(errno);
        return false;
    }
    return SyncFolder(parent, error);
}

DurableFile::StepHook stepHook = nullptr;

void Step(DurableFile::ReplaceStep step) {
    if (stepHook != nullptr) stepHook(step);
}

// Written in pieces so a test can stop the writer between two of them.
bool WriteAll(int fd, std::string_view bytes) {
    constexpr size_t kChunk = 4096;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left < kChunk ? left : kChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
        if (left > 0) Step(DurableFile::ReplaceStep::Writing);
    }
    return true;
}

// The file a save replaces: `path` itself, or where its symbolic link leads, so the link
// stays a link and its target gets the new content.
bool ResolveTarget(const std::string& path, std::string& target, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // A missing folder (or a file in its place) is for MakeFolders to create or report.
        if (errno != ENOENT && errno != ENOTDIR) {
            error = "cannot reach '" + path + "': " + ErrnoText(errno);
            return false;
        }
        target = path;
        return true;
    }
    if (S_ISLNK(st.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            error = "'" + path + "' is a symbolic link that leads nowhere: " + ErrnoText(errno);
            return false;
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &st) != 0) {
            error = "cannot reach '" + target + "': " + ErrnoText(errno);
            return false;
        }
    } else {
        target = path;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "'" + target + "' is not a regular file";
        return false;
    }
    return true;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// rename() would replace an existing file; these two never do.
bool RenameNoReplace(const std::string& from, const std::string& to, int& err) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither call, and nothing else writes to it meanwhile.
    struct stat st {};
    if (::stat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        err = errno;
        ::unlink(to.c_str());
        return false;
    }
    return true;
#endif
}

}  // namespace

DurableFile::ReadStatus DurableFile::Read(const std::string& path, size_t maxBytes,
                                          std::string& out, std::string& error) {
    out.clear();
    // Non-blocking, so a FIFO put where the file should be is refused instead of waiting
    // for a writer forever; it changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = ErrnoText(errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (size_t(st.st_size) > maxBytes) {
        error = "file is " + std::to_string(st.st_size) + " bytes, larger than the limit of " +
                std::to_string(maxBytes);
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    // Read one byte past the limit so a file that grew since fstat is still caught.
    out.resize(maxBytes + 1);
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        error = "file is larger than the limit of " + std::to_string(maxBytes) + " bytes";
        out.clear();
        return ReadStatus::TooLarge;
    }
    out.resize(got);
    return ReadStatus::Ok;
}

void DurableFile::SetStepHook(StepHook hook) {
    stepHook = hook;
}

bool DurableFile::Replace(const std::string& path, std::string_view bytes, std::string& error) {
    std::string target;
    if (!ResolveTarget(path, target, error)) return false;
    const std::string folder = FolderOf(target);
    if (!MakeFolders(folder, error)) return false;

    // A fresh name created exclusively: a file or link planted at a predictable temp name is
    // never written through.
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file next to '" + target + "': " + ErrnoText(errno);
        return false;
    }
    const auto fail = [&](const char* what, int err) {
        error = std::string(what) + " '" + temp + "': " + ErrnoText(err);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of", errno);
    Step(ReplaceStep::Created);
    if (!WriteAll(fd, bytes)) return fail("cannot write", errno);
    if (::fsync(fd) != 0) return fail("cannot sync", errno);
    Step(ReplaceStep::Synced);
    if (::close(fd) != 0) {
        error = "cannot write '" + temp + "': " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot rename '" + temp + "' to '" + target + "': " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    Step(ReplaceStep::Renamed);
    return SyncFolder(folder, error);
}

void DurableFile::RemoveStrayTemps(const std::string& path) {
    std::string target;
    std::string error;
    if (!ResolveTarget(path, target, error)) return;
    const std::string folder = FolderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string prefix =
        (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        // Only our own pattern: the prefix plus mkstemp's six characters.
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

std::string DurableFile::MoveAside(const std::string& path, std::string_view tag,
                                   std::string& error) {
    const std::string base = path + "." + std::string(tag) + "-" + UtcStamp();
    for (int n = 1; n <= 1000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        int err = 0;
        if (RenameNoReplace(path, target, err)) {
            std::string syncError;
            SyncFolder(FolderOf(path), syncError);
            return target;
        }
        if (err != EEXIST) {
            error = "cannot rename '" + path + "' to '" + target + "': " + ErrnoText(err);
            return {};
        }
    }
    error = "no free name next to '" + path + "'";
    return {};
}

}  // namespace platform

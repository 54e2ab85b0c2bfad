#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

/// Files named from outside (command lines, data) are only ever regular files: a FIFO, a
/// device or a folder in their place is refused, and no open waits for a peer.
class RegularFile {
public:
    /// Reads the whole file at `path` when it is a regular file of at most `maxBytes`; false
    /// with `error` ("not a regular file", "file not found", the size over the limit...).
    static bool Read(const std::string& path, size_t maxBytes, std::string& out,
                     std::string& error);
    /// Opens `path` for writing from the start, creating it; an existing entry that is not a
    /// regular file is refused. Null with `error` on failure.
    static std::FILE* OpenForWriting(const std::string& path, std::string& error);
};

}  // namespace platform

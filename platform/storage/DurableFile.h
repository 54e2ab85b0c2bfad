#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// File operations for data that must survive crashes and must never be lost by accident.
class DurableFile {
public:
    /// Outcome of Read: content read, no such file, over the size limit, or unreadable.
    enum class ReadStatus { Ok, Missing, TooLarge, Failed };

    /// Reads the whole regular file at `path` into `out` when it holds at most `maxBytes`.
    /// `error` describes Failed (and gives the size for TooLarge).
    static ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out,
                           std::string& error);

    /// Replaces the content of `path` with `bytes` so that a crash at any moment leaves either
    /// the old or the new content: a temp file created exclusively under a fresh name in the
    /// same folder, fsync, rename over the target, fsync of the folder. Missing folders are
    /// created. A symbolic link at `path` is followed: the file it leads to is replaced and
    /// the link stays; a link that leads nowhere, or anything but a regular file, is refused.
    /// False with `error` on failure, in which case the old content is untouched.
    static bool Replace(const std::string& path, std::string_view bytes, std::string& error);
    /// Removes temp files that writes to `path` left behind when the process died mid-write
    /// ("<file>.tmp-XXXXXX" next to the file `path` leads to).
    static void RemoveStrayTemps(const std::string& path);

    /// Where Replace is: the temp file exists; part of the bytes are written (between two
    /// pieces); the temp file is synced; it has replaced the target.
    enum class ReplaceStep { Created, Writing, Synced, Renamed };
    /// Test seam: called at each step of every Replace (null, the default, for none).
    using StepHook = void (*)(ReplaceStep step);
    static void SetStepHook(StepHook hook);

    /// Renames `path` to "<path>.<tag>-<UTC timestamp>" (plus "-N" when taken), never
    /// replacing an existing file. Returns the new path, or an empty string with `error`.
    static std::string MoveAside(const std::string& path, std::string_view tag, std::string& error);
};

}  // namespace platform

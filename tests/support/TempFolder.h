#pragma once

#include <string>

namespace platform::testing {

/// A fresh folder under the test temp dir, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    /// A fresh folder under `base` instead (for example memory-backed "/dev/shm").
    explicit TempFolder(std::string base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    /// Path of `name` inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    /// Writes `text` to `name` inside the folder (making its folders) and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
    /// The whole content of a file; empty when it cannot be read.
    static std::string Read(const std::string& path);

private:
    std::string path_;
};

}  // namespace platform::testing

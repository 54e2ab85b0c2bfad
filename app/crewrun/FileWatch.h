#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace crewrun {

/// Notices changed, new and removed files among the JSON files under some folders and a few
/// single files, by comparing modification times and sizes between scans.
class FileWatch {
public:
    /// Every *.json below each of `folders`, and each of `files` (which may not exist yet).
    FileWatch(std::vector<std::string> folders, std::vector<std::string> files);
    /// Scans again; the paths that differ from the last scan (the first scan finds none).
    std::vector<std::string> Changed();

private:
    struct Stamp {
        int64_t modified = 0;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;

    std::vector<std::string> folders_;
    std::vector<std::string> files_;
    std::map<std::string, Stamp> last_;
};

}  // namespace crewrun

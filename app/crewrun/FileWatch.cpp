/*
 * Finds file changes by polling: a scan maps each path to its time and size, and comparing two
 * such maps gives the changed paths. Each comparison makes the newer map the baseline, so a change
 * is reported once.
 */
#include "app/crewrun/FileWatch.h"

#include <filesystem>
#include <system_error>

namespace crewrun {

namespace fs = std::filesystem;

// The first scan reads both lists, so last_ has to stay declared after them in the class.
FileWatch::FileWatch(std::vector<std::string> folders, std::vector<std::string> files)
    : folders_(std::move(folders)), files_(std::move(files)), last_(Scan()) {}

std::map<std::string, FileWatch::Stamp> FileWatch::Scan() const {
    std::map<std::string, Stamp> out;
    std::error_code ec;
    const auto add = [&](const fs::path& p) {
        const auto time = fs::last_write_time(p, ec);
        // A file that cannot be read is left out of the map, so a deleted one shows up as removed.
        if (ec) return;
        const auto size = fs::file_size(p, ec);
        if (ec) return;
        out[p.string()] = {int64_t(time.time_since_epoch().count()), size};
    };
    for (const std::string& folder : folders_) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() == ".json" && it->is_regular_file(ec)) add(it->path());
        }
        ec.clear();
    }
    for (const std::string& file : files_)
        add(file);
    return out;
}

std::vector<std::string> FileWatch::Changed() {
    std::map<std::string, Stamp> now = Scan();
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : now) {
        const auto it = last_.find(path);
        if (it == last_.end() || !(it->second == stamp)) changed.push_back(path);
    }
    // Catches removed files, which the loop over the new scan cannot see.
    for (const auto& [path, stamp] : last_) {
        if (!now.contains(path)) changed.push_back(path);
    }
    last_ = std::move(now);
    return changed;
}

}  // namespace crewrun

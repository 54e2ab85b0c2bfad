/*
 * Locates the asset folder through the /proc/self/exe link, and falls back to a relative path when
 * the link or the folder cannot be read.
 */
#include "app/crewrun/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace crewrun {

std::string DefaultAssetRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The three steps up drop the file name and two folders: /p/build/bin/crewrun gives
        // /p/assets.
        const fs::path candidate = exe.parent_path().parent_path().parent_path() / "assets";
        if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    return "assets";
}

}  // namespace crewrun

#include "platform/render/CacheFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {

std::string CacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // The base directory rules ignore a relative value.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/crew-runner";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/crew-runner";
    return {};
}

bool WriteCacheFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    // Unique per process, so two games starting at once never write into one file.
    std::string temp = path;
    temp.append(".").append(std::to_string(getpid())).append(".tmp");
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// $XDG_CACHE_HOME/crew-runner, else ~/.cache/crew-runner: where work that is only kept to
/// start faster (linked programs, rasterised glyphs) goes. Empty when neither variable names
/// an absolute folder.
std::string CacheFolder();

/// Writes a whole cache file through a temporary one and a rename (making its folder), so a
/// reader finds the old file or the new one, never half of one; false when it cannot.
bool WriteCacheFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace platform

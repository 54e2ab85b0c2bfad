#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/data/AssetCache.h"

namespace platform {

/// Reads asset files into the cache's batch under way (loader internals).
class AssetReader {
public:
    /// The asset at normalized `path`: already loaded, being read by this batch, or read now.
    /// Null when its file does not exist; errors inside the file unwind as DataFailure.
    static Asset* Load(AssetCache& cache, const std::string& path);
    /// The asset at normalized `path` if loaded or being read by this batch; never reads.
    static Asset* Find(const AssetCache& cache, const std::string& path);
    /// Number of asset files being read, one inside the other.
    static size_t ReadingDepth(const AssetCache& cache) { return cache.reading_.size(); }
    /// True while the file of `path` is being read (further up the chain of files).
    static bool IsReading(const AssetCache& cache, std::string_view path) {
        for (const std::string& p : cache.reading_)
            if (p == path) return true;
        return false;
    }
};

}  // namespace platform

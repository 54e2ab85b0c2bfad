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
};

}  // namespace platform

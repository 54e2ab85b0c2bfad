#pragma once

#include <string>
#include <string_view>

#include "platform/data/AssetCache.h"
#include "platform/data/DataError.h"
#include "platform/runtime/SceneSource.h"

namespace platform {

/// Scene files: {"name": ..., "objects": [object entries]} (see assets/README.md).
class SceneLoader {
public:
    /// Where a scene name or path leads: "Level1" -> <root>/scenes/Level1.json (named
    /// "scenes/Level1.json" in errors); a path ending in ".json" is used as given.
    static bool Locate(const AssetCache& cache, std::string_view nameOrPath, std::string& file,
                       std::string& display, std::string& error);
    /// Builds the scene detached; the assets it needs join `batch` (held by the caller, who
    /// commits it once the scene is accepted). Logs nothing.
    static DataResult<DetachedScene> Read(AssetCache& cache, AssetCache::Batch& batch,
                                          std::string_view nameOrPath);
    /// The SceneManager's source: reads with the running engine's asset cache, commits the
    /// assets, then installs.
    static bool Source(std::string_view nameOrPath, const SceneInstaller& install,
                       std::string& error);
};

}  // namespace platform

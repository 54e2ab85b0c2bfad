#pragma once

#include <string>
#include <string_view>

#include "platform/data/AssetCache.h"
#include "platform/runtime/Engine.h"

namespace platform {

/// Façade over the running engine's asset cache.
class Assets {
public:
    /// The running engine's cache.
    static AssetCache& Cache() { return Engine::Current().System<AssetCache>(); }
    /// Sets the folder asset paths are relative to (default "assets").
    static void Root(std::string directory) { Cache().Root(std::move(directory)); }
    /// The folder asset paths are relative to.
    static const std::string& Root() { return Cache().Root(); }
    /// The asset of type T at `path` ("settings/KUISettings"), read on first use; null, with
    /// one error logged, when it is missing, bad or not a T.
    template <class T>
    static T* Load(std::string_view path) {
        return Cache().Get<T>(path);
    }
};

}  // namespace platform

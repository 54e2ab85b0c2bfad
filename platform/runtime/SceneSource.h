#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

/// A scene built but not yet loaded: its root objects are detached (in no scene, no hook
/// has run).
struct DetachedScene {
    /// The scene's name (from the file, or the file's name).
    std::string name;
    /// The file it came from.
    std::string path;
    /// Root objects in order, children below them.
    std::vector<std::unique_ptr<SceneObject>> roots;
};

/// Puts a completely built scene in place.
using SceneInstaller = std::function<void(DetachedScene& scene)>;

/// Where scenes come from, by name or file path. Either builds the whole scene, then calls
/// `install` once and returns true; or creates nothing, sets `error` and returns false
/// (logging is left to the caller). The data layer provides the default one.
using SceneSource = std::function<bool(std::string_view nameOrPath, const SceneInstaller& install,
                                       std::string& error)>;

}  // namespace platform

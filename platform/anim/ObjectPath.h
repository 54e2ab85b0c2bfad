#pragma once

#include <string_view>

namespace platform {

class SceneObject;

/// Finds a descendant of `root` by child names separated by '/' ("Body/Arm"): at each level
/// the first child with that name. An empty path is `root` itself; null when a name is
/// missing.
SceneObject* FindByPath(SceneObject& root, std::string_view path);

}  // namespace platform

#pragma once

#include <string>

namespace crewrun {

/// Loads the first scene, `nameOrPath` (a name under `assetRoot` or a scene file), replacing
/// the engine's empty start scene. False after logging the loader's message.
bool LoadStartScene(const std::string& nameOrPath, const std::string& assetRoot);

}  // namespace crewrun

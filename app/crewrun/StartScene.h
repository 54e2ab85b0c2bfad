#pragma once

#include <string>

namespace crewrun {

/// Loads the first scene, `nameOrPath` (a name under `assetRoot`, "scenes/NAME", or a scene
/// file), replacing the engine's empty start scene. False after logging why: a missing asset
/// folder, a scene the folder lacks (with the scenes it has), or the loader's message.
bool LoadStartScene(const std::string& nameOrPath, const std::string& assetRoot);

/// Why `nameOrPath` cannot be a start scene under `assetRoot` before anything is read
/// ("asset folder 'x' does not exist", "no scene 'Nope' in x/scenes (scenes there: A, B)"),
/// or empty when its file exists.
std::string StartSceneProblem(const std::string& nameOrPath, const std::string& assetRoot);

}  // namespace crewrun

#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace crewrun {

/// Builds the scene file of one level from its compact description (an entry of
/// tools/levels/levels.json). The result is deterministic: the same description always
/// gives the same bytes. False with `error` (naming the level and the key) on a bad entry.
bool WriteLevelScene(const nlohmann::json& description, nlohmann::ordered_json& scene,
                     std::string& error);

/// The level set listing `names` in play order, one per line.
std::string LevelSetText(const std::vector<std::string>& names);

/// The text of a generated file: compact objects one per line, so level files diff cleanly.
std::string LevelFileText(const nlohmann::ordered_json& scene);

}  // namespace crewrun

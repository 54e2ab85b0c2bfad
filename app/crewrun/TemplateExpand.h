#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace crewrun {

/// Replaces every template instance in a scene file's "objects" by the template's own entry
/// with the instance's name, tag, layer, active, transform parts, overrides, components and
/// children applied, as the loader builds it; the instance keeps its "template" and "id".
/// For readers of scene files that look at their layout without loading them. False with
/// `error` (naming the template) when a template cannot be read.
bool ExpandTemplates(nlohmann::json& scene, const std::string& assetRoot, std::string& error);

}  // namespace crewrun

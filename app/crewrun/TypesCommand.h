#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace crewrun {

/// Every type data may name, straight from the reflection tables: components, settings
/// assets and structs with their fields (name, kind, default), the enumerations with their
/// values, the methods wired events and delayed calls may name (with their argument kind),
/// and the shaders, sprites and tags. `json`: one JSON document; else the Markdown of
/// assets/TYPES.md.
std::string TypesText(bool json);

/// `crewrun types [--json]`: prints TypesText.
int TypesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace crewrun

#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace crewrun {

/// `crewrun check [--assets DIR]`: loads every scene, object template and settings asset
/// under the asset root and reports each one that does not load.
int CheckCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace crewrun

#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace crewrun {

/// `crewrun levels [--in FILE] [--assets DIR] [--check]`: writes the level scenes and the
/// level set from the compact description, or with --check reports the files that differ
/// from what the description gives.
int LevelsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace crewrun

#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace crewrun {

/// `crewrun sim`: parses its options and runs the simulation.
int SimCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace crewrun

#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace crewrun {

/// `crewrun play`: parses its options and plays in a window.
int PlayCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace crewrun

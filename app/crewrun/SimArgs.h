#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/crewrun/SimOptions.h"

namespace crewrun {

/// Fills `options` from the arguments after "sim". False with `error` on bad arguments.
bool ParseSimArgs(std::span<const std::string_view> args, SimOptions& options, std::string& error);
/// The usage text of `crewrun sim`.
std::string SimUsage();

}  // namespace crewrun

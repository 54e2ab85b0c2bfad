#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/crewrun/PlayOptions.h"

namespace crewrun {

/// Fills `options` from the arguments after "play". False with `error` on bad arguments.
bool ParsePlayArgs(std::span<const std::string_view> args, PlayOptions& options,
                   std::string& error);
/// The usage text of `crewrun play`.
std::string PlayUsage();

}  // namespace crewrun

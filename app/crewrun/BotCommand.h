#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace crewrun {

/// `crewrun bot (--level N | --all) [--report FILE] [--screenshots DIR] [--mode win|crash]`:
/// the autopilot plays levels headless through the pointer and reports how each ended.
/// Exit 0 when every level ended as the mode meant (won, or lost with --mode crash).
int BotCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace crewrun

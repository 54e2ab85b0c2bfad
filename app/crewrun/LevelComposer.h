#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace crewrun {

/// Item kinds the composer draws from: every kind a level description knows.
inline constexpr const char* kComposedKinds[] = {"pool",    "fresh",   "block",   "slider",
                                                 "spinner", "swinger", "waiting", "crate",
                                                 "trap",    "drift",   "gap"};

/// Makes one level description (an entry of docs/LEVELS.md's "levels") named `name` from
/// `seed`: a theme, a track of bends, items spread along it, a crew. `place` (0-based) of
/// `count` sets how hard it is meant to be: later places get bigger crews, more and faster
/// items. The same arguments always give the same description.
nlohmann::json ComposeLevel(uint64_t seed, int place, int count, const std::string& name);

}  // namespace crewrun

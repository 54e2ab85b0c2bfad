#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/crewrun/LevelPiece.h"
#include "app/crewrun/LevelTheme.h"
#include "app/crewrun/LevelTrack.h"

namespace crewrun {

/// The row of tiles the crew runs on, laid along the track, and a run-up behind the start;
/// `gaps` (fractions of the length) are left open, where the followers fall.
LevelJson LevelGround(const LevelTrack& track, float width,
                      const std::vector<std::pair<float, float>>& gaps, const LevelTheme& theme);

/// The theme's ground under everything, its props and rocks beside the track and never on it;
/// placed from a hash of `seedName`, so the same level always gets the same scenery.
LevelJson LevelScenery(const LevelTrack& track, float width, const std::string& seedName,
                       const LevelTheme& theme);

}  // namespace crewrun

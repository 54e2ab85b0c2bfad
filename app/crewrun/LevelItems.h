#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/crewrun/LevelPiece.h"
#include "app/crewrun/LevelTheme.h"
#include "app/crewrun/LevelTrack.h"

namespace crewrun {

/// One entry of a level's "items": what it is, where along the track (0..1) and how far
/// right of the middle (world units), and its own description for the kind's keys.
struct LevelItem {
    std::string kind;
    float at = 0.5f;
    float side = 0.0f;
    nlohmann::json j;
};

/// Appends the scene entries of `item` (the `index`-th of its level) to `objects`. False
/// with `error` for a kind the writer does not know.
bool PlaceLevelItem(const LevelItem& item, const LevelTrack& track, int index, float width,
                    const LevelTheme& theme, LevelJson& objects, std::string& error);

}  // namespace crewrun

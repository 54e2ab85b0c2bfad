#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/LevelTrack.h"

namespace crewrun {

/// What the autopilot knows of a level: what a player sees of its layout, read from the
/// level's scene file (never from the running game).
struct BotLayout {
    enum class Kind { ColorPool, FreshPool, Obstacle, Pickup };
    /// A place on the track, in track fractions along and world units across (right > 0).
    struct Area {
        Kind kind;
        float at0 = 0, at1 = 0;
        float side0 = 0, side1 = 0;
    };

    std::vector<TrackMarker> markers;
    std::vector<Area> areas;
    /// The crew's steering range and pace, from its fields (the game's defaults if absent).
    float maxOffsetX = 0.5f;
    float speed = 0.1f;
    float trackLength = 0.0f;
    /// Where the finish gate stands (object tagged "Filter"), as a track fraction; 1 if none.
    float gateAt = 1.0f;

    /// Reads a scene file's objects. False with `error` when it holds no track markers.
    static bool Read(const nlohmann::json& scene, BotLayout& out, std::string& error);
};

}  // namespace crewrun

#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace crewrun {

/// One control point of a level's track as its layout names it: a point on the ground and,
/// for every point but the first and the last, the handle its segment bends toward.
struct TrackMarker {
    platform::Vector3 point;
    platform::Vector3 handle;
    bool hasHandle = false;
};

/// A place along a track: position, direction of travel and the right axis (world up kept).
struct TrackFrame {
    platform::Vector3 position;
    platform::Vector3 forward;
    platform::Vector3 right;
};

/// The layout tool's view of a track: the quadratic segments the game builds from the same
/// markers, sampled densely so that items can be placed by distance along it.
class LevelTrack {
public:
    explicit LevelTrack(const std::vector<TrackMarker>& markers);

    /// Length of the sampled polyline, world units.
    float Length() const { return length_; }
    /// The frame at fraction `at` (0..1) of the length, moved `side` units to the right.
    TrackFrame At(float at, float side = 0.0f) const;
    /// Where a point lies: the fraction of the nearest track point and the signed distance
    /// to the right of it (the inverse of At for points near the track).
    void Project(const platform::Vector3& point, float& at, float& side) const;

private:
    std::vector<platform::Vector3> points_;
    std::vector<float> distance_;
    float length_ = 0.0f;
};

}  // namespace crewrun

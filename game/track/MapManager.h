#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Korvane {

class SplineController;

/// Lays the track out from marker objects: each direct child of this object is a section, and
/// each direct child of a section whose name contains "Path_" is a marker. A section's markers,
/// nearest first from where the track ended so far, pair up into a control point and its
/// handle; a marker left over becomes a point without a handle.
class MapManager : public platform::Component {
    PLATFORM_OBJECT(MapManager, platform::Component)

    /// The track whose control points are replaced.
    platform::Ref<SplineController> spline;

    /// Replaces the track's control points from the markers and rebuilds its path.
    void GenerateLevel();

protected:
    void OnStart() override;

private:
    /// Sorts `points` by ascending distance from `start` (equal distances in no fixed order).
    static void SortPoints(const platform::Vector3& start, std::vector<platform::Vector3>& points);
};

}  // namespace Korvane

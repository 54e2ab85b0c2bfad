#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/track/OrientedPoint.h"
#include "platform/core/Component.h"

namespace Korvane {

/// The level's track: a chain of control points joined by quadratic Bezier segments,
/// resampled once into path points about `step` apart. Answers "where is the track at
/// normalized time t" (0 start, 1 end, uniform in path-point index) without allocating.
class SplineController : public platform::Component {
    PLATFORM_OBJECT(SplineController, platform::Component)

    /// The designer's control points, in track order.
    std::vector<OrientedPoint> controlPoints;
    /// The resampled path, in track order; rebuilt when the component starts.
    std::vector<OrientedPoint> pathPoints;
    /// Least distance between consecutive sampled path points, world units.
    float step = 0.5f;
    /// Samples per segment while resampling (2 or more).
    float stepResolution = 500.0f;
    /// Adds a closing segment from the last control point back to the first.
    bool closedPath = false;
    /// Samples used to measure one segment's length (2 or more).
    int32_t subdivisions = 8;

    /// Rebuilds `pathPoints` from `controlPoints`. Refused, with one error naming this
    /// track, while `stepResolution` or `subdivisions` is below 2 (the path stays as it was).
    void UpdatePathPoints();
    /// Position, tangent and rotation at normalized time `t` (clamped to 0..1). Needs two
    /// path points; with one it answers that point, with none a default point.
    OrientedPoint GetPositionAtTime(float t) const;
    int32_t GetPointsCount() const { return static_cast<int32_t>(pathPoints.size()); }
    /// Length of the Bezier segment between two control points, as a polyline of
    /// `subdivisions` samples.
    float ApproximateSegmentLength(int32_t startIndex, int32_t endIndex) const;
    /// Sum of the straight distances between consecutive path points.
    float ApproximateLength() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static OrientedPoint GetBezierOrientedPoint(const OrientedPoint& p0, const OrientedPoint& p1,
                                                float t);
    static OrientedPoint GetPointInPath(const OrientedPoint& p0, const OrientedPoint& p1, float t);
    /// Empty when the sampling settings are usable, else what is wrong with them.
    std::string ConfigurationError() const;
};

}  // namespace Korvane

/*
 * Samples the curves between control points into a list of path points, then answers position
 * queries from that list alone. A change to control points or settings therefore shows only after
 * another UpdatePathPoints. Building is refused while ConfigurationError has something to say. The
 * two curve helpers build the same kind of curve but read the tangent differently: as a full
 * handle offset for control points, as a direction for path points.
 */
#include "game/track/SplineController.h"

#include <cmath>
#include <cstdio>

#include "game/DesignLimits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/MathFunctions.h"

namespace Korvane {

using platform::Vector3;
namespace Math = platform::Math;

namespace {
// "%g" writes 1.5 as "1.5", where std::to_string would give "1.500000".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

// Two blends towards and away from the handle are blended again, and the line between them gives
// the direction. From (0,0) with handle offset (0,4) to (4,4), t = 0.5 gives a = (0,2), b = (2,4)
// and the point (1,3), heading along (2,2). Only the handle of p0 counts; the tangent of p1 is
// ignored.
OrientedPoint SplineController::GetBezierOrientedPoint(const OrientedPoint& p0,
                                                       const OrientedPoint& p1, float t) {
    const Vector3 handle = p0.pos + p0.tan;
    const Vector3 a = Vector3::Lerp(p0.pos, handle, t);
    const Vector3 b = Vector3::Lerp(handle, p1.pos, t);
    return OrientedPoint(Vector3::Lerp(a, b, t), (b - a).Normalized());
}

// Expects p0.tan to be of unit length or zero. With a gap of 3 the handle lies 1.5 ahead of p0; a
// zero tangent leaves it on p0 and the curve is a straight line.
OrientedPoint SplineController::GetPointInPath(const OrientedPoint& p0, const OrientedPoint& p1,
                                               float t) {
    // Path tangents are unit length: scaling them to half the gap bends the track smoothly
    // from one path point to the next instead of running straight.
    const Vector3 handle = p0.pos + p0.tan * (Vector3::Distance(p0.pos, p1.pos) * 0.5f);
    const Vector3 a = Vector3::Lerp(p0.pos, handle, t);
    const Vector3 b = Vector3::Lerp(handle, p1.pos, t);
    return OrientedPoint(Vector3::Lerp(a, b, t), (b - a).Normalized());
}

std::string SplineController::ConfigurationError() const {
    // Below 2 the sampling parameter divides by zero (or samples nothing) and yields NaN points.
    std::string error;
    // The negated form also catches NaN, which a plain `< 2` would let through.
    if (!(stepResolution >= 2.0f)) {
        error.append("SplineController '").append(Owner().Name()).append("': stepResolution ");
        error.append(Number(stepResolution)).append(" is below 2; the track is not built");
    } else if (subdivisions < 2) {
        error.append("SplineController '").append(Owner().Name()).append("': subdivisions ");
        error.append(std::to_string(subdivisions)).append(" is below 2; the track is not built");
    }
    return error;
}

void SplineController::OnCreate() {
    if (const std::string error = ConfigurationError(); !error.empty())
        platform::Console::Error(error);
}

void SplineController::OnStart() {
    // A bad configuration was reported when the track was created.
    if (ConfigurationError().empty()) UpdatePathPoints();
}

void SplineController::UpdatePathPoints() {
    if (const std::string error = ConfigurationError(); !error.empty()) {
        platform::Console::Error(error);
        return;
    }
    pathPoints.clear();
    // Distance from the last kept point to the latest sample that differed from it. It stays 0
    // when no sample ever moved, which the final step below relies on.
    float lastDistance = 0.0f;
    const size_t count = controlPoints.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        // With a resolution of 5, k runs from 0 to 4 and t takes 0, 0.25, 0.5, 0.75 and 1, so both
        // ends of the segment are sampled.
        for (float k = 0.0f; k < stepResolution; k += 1.0f) {
            const OrientedPoint candidate = GetBezierOrientedPoint(
                controlPoints[i], controlPoints[i + 1], k / (stepResolution - 1.0f));
            if (pathPoints.empty()) {
                pathPoints.push_back(candidate);
                continue;
            }
            // The first sample of every later segment repeats the end of the one before.
            if (candidate.pos == pathPoints.back().pos) continue;
            // Measured from the last kept point, not the previous sample, so short moves add up.
            // On a straight run with samples 0.2 apart and a step of 0.5, those at 0.2 and 0.4 are
            // dropped and the one at 0.6 is kept.
            lastDistance = Vector3::Distance(pathPoints.back().pos, candidate.pos);
            if (lastDistance >= step) pathPoints.push_back(candidate);
        }
    }
    if (closedPath && count >= 2) {
        // The measured length sets the number of closing samples: 3.2 with a step of 0.5 gives 6,
        // at t = 0, 0.2 and so on up to 1. These are not filtered by distance as the others are.
        const float len = ApproximateSegmentLength(static_cast<int32_t>(count - 1), 0);
        const int n = static_cast<int>(len / step);
        for (int c = 0; c < n; ++c) {
            // A single closing sample would divide 0 by 0: take the segment's start.
            const float t = n > 1 ? static_cast<float>(c) / static_cast<float>(n - 1) : 0.0f;
            pathPoints.push_back(
                GetBezierOrientedPoint(controlPoints[count - 1], controlPoints[0], t));
        }
    }
    // A nonzero distance proves that there were at least two control points, so the index is in
    // range. The point brings its raw handle instead of a unit tangent; GetPositionAtTime does no
    // harm with it, since it uses the last path point only as the end of a piece.
    if (lastDistance != 0.0f) pathPoints.push_back(controlPoints[count - 1]);
}

OrientedPoint SplineController::GetPositionAtTime(float t) const {
    const size_t n = pathPoints.size();
    if (n < 2) return n == 1 ? pathPoints[0] : OrientedPoint();
    // A NaN time would reach an undefined float-to-int conversion below; it means the start.
    if (std::isnan(t)) t = 0.0f;
    // The whole part of u picks the piece and the rest is the place within it: five path points
    // and t = 0.6 give u = 2.4, which is 0.4 of the way from point 2 to point 3.
    const float u = Math::Clamp(t, 0.0f, 1.0f) * static_cast<float>(n - 1);
    // At t = 1 with five points u is 4, which has no successor; the clamp to 3 makes it the end of
    // the last piece.
    const int a = Math::Clamp(static_cast<int>(std::floor(u)), 0, static_cast<int>(n) - 2);
    return GetPointInPath(pathPoints[size_t(a)], pathPoints[size_t(a) + 1],
                          u - static_cast<float>(a));
}

// An index out of range answers 0 rather than failing. The sum of chords can only fall short of a
// curved segment, and more subdivisions bring it closer.
float SplineController::ApproximateSegmentLength(int32_t startIndex, int32_t endIndex) const {
    const int32_t count = static_cast<int32_t>(controlPoints.size());
    if (startIndex < 0 || endIndex < 0 || startIndex >= count || endIndex >= count ||
        subdivisions < 2)
        return 0.0f;
    const OrientedPoint& p0 = controlPoints[size_t(startIndex)];
    const OrientedPoint& p1 = controlPoints[size_t(endIndex)];
    float length = 0.0f;
    Vector3 previous = GetBezierOrientedPoint(p0, p1, 0.0f).pos;
    // Eight subdivisions make seven chords ending at t = j / 7, so the last one lands on the
    // segment's end.
    for (int32_t j = 1; j < subdivisions; ++j) {
        const Vector3 p = GetBezierOrientedPoint(
                              p0, p1, static_cast<float>(j) / static_cast<float>(subdivisions - 1))
                              .pos;
        length += Vector3::Distance(previous, p);
        previous = p;
    }
    return length;
}

// Starting at 1 makes an empty or single-point path 0 long. GetPositionAtTime bends between path
// points, so the way travelled can be slightly longer than this sum.
float SplineController::ApproximateLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < pathPoints.size(); ++i)
        length += Vector3::Distance(pathPoints[i - 1].pos, pathPoints[i].pos);
    return length;
}

void SplineController::Reflect(platform::Reflector<SplineController>& r) {
    r.Field("controlPoints", &SplineController::controlPoints,
            "the designer's control points, in track order")
        .Field("pathPoints", &SplineController::pathPoints,
               "the resampled path, in track order; rebuilt when the component starts")
        .Field("step", &SplineController::step,
               "least distance between consecutive sampled path points", "world units")
        .Range(design_limits::kMinTrackStep, design_limits::kMaxTrackStep)
        .Field("stepResolution", &SplineController::stepResolution,
               "samples taken along each control-point segment while resampling", "samples")
        .Range(2, design_limits::kMaxTrackSamples)
        .Field("closedPath", &SplineController::closedPath,
               "adds a closing segment from the last control point back to the first")
        .Field("subdivisions", &SplineController::subdivisions,
               "samples used to measure one segment's length (for a closed path's closing segment)",
               "samples")
        .Range(2, design_limits::kMaxTrackSamples)
        .Method("UpdatePathPoints", &SplineController::UpdatePathPoints);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::SplineController)

/*
 * Turns track markers into a dense polyline with a running distance table, and converts between
 * world points and places along the track. The constructor fills the points and distances once; At
 * searches the table to go from a fraction to a position, and Project goes the other way and calls
 * At for the axes.
 */
#include "app/crewrun/LevelTrack.h"

#include <algorithm>

namespace crewrun {

using platform::Vector3;

namespace {

constexpr int kSamplesPerSegment = 200;

Vector3 Bezier(const Vector3& p0, const Vector3& handle, const Vector3& p1, float t) {
    const Vector3 a = Vector3::Lerp(p0, handle, t);
    const Vector3 b = Vector3::Lerp(handle, p1, t);
    return Vector3::Lerp(a, b, t);
}

}  // namespace

LevelTrack::LevelTrack(const std::vector<TrackMarker>& markers) {
    for (size_t i = 0; i + 1 < markers.size(); ++i) {
        const TrackMarker& m = markers[i];
        // A point without a handle bends toward itself: the segment runs straight.
        const Vector3 handle = m.hasHandle ? m.handle : m.point;
        // Later segments start at k = 1 because their first point is the last one already stored:
        // three markers give 201 + 200 = 401 points.
        for (int k = points_.empty() ? 0 : 1; k <= kSamplesPerSegment; ++k)
            points_.push_back(
                Bezier(m.point, handle, markers[i + 1].point, float(k) / kSamplesPerSegment));
    }
    if (points_.empty() && !markers.empty()) points_.push_back(markers.front().point);
    distance_.resize(points_.size(), 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        distance_[i] = distance_[i - 1] + Vector3::Distance(points_[i - 1], points_[i]);
    length_ = distance_.empty() ? 0.0f : distance_.back();
}

TrackFrame LevelTrack::At(float at, float side) const {
    TrackFrame f{{}, Vector3::Forward(), Vector3::Right()};
    if (points_.size() < 2) {
        if (!points_.empty()) f.position = points_.front();
        return f;
    }
    const float d = std::clamp(at, 0.0f, 1.0f) * length_;
    // With distances 0, 2, 4 and `at` 0.75, d is 3, i is 2 and s is 0.5. At the very end nothing
    // is greater than d, so the clamp brings i back to the last point.
    size_t i = size_t(std::upper_bound(distance_.begin(), distance_.end(), d) - distance_.begin());
    i = std::clamp<size_t>(i, 1, points_.size() - 1);
    const float span = distance_[i] - distance_[i - 1];
    const float s = span > 0.0f ? (d - distance_[i - 1]) / span : 0.0f;
    Vector3 forward = points_[i] - points_[i - 1];
    forward.y = 0.0f;
    f.forward = forward.Normalized();
    // Coinciding or vertically stacked points leave no horizontal direction; the default keeps
    // `right` usable.
    if (f.forward == Vector3::Zero()) f.forward = Vector3::Forward();
    f.right = Vector3::Cross(Vector3::Up(), f.forward).Normalized();
    f.position = Vector3::Lerp(points_[i - 1], points_[i], s) + f.right * side;
    return f;
}

void LevelTrack::Project(const Vector3& point, float& at, float& side) const {
    at = 0.0f;
    side = 0.0f;
    if (points_.empty() || length_ <= 0.0f) return;
    size_t best = 0;
    float bestDist = -1.0f;
    for (size_t i = 0; i < points_.size(); ++i) {
        Vector3 d = points_[i] - point;
        d.y = 0.0f;
        const float dist = d.SqrMagnitude();
        if (bestDist < 0.0f || dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    // The result snaps to the nearest sample, measured on the ground plane; of equally near
    // samples the earliest wins.
    at = distance_[best] / length_;
    const TrackFrame f = At(at);
    Vector3 offset = point - f.position;
    offset.y = 0.0f;
    side = Vector3::Dot(offset, f.right);
}

}  // namespace crewrun

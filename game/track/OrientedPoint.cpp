#include "game/track/OrientedPoint.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

using platform::Quaternion;
using platform::Vector3;

OrientedPoint::OrientedPoint(const Vector3& position, const Vector3& tangent)
    : pos(position), tan(tangent) {
    // Written as (p + t) - p on purpose: the rounding of that form decides which tiny
    // tangents count as zero, and stored tracks were built with it.
    const Vector3 d = ((position + tangent) - position).Normalized();
    rot =
        d == Vector3::Zero() ? Quaternion::Identity() : Quaternion::LookRotation(d, Vector3::Up());
}

void OrientedPoint::Reflect(platform::Reflector<OrientedPoint>& r) {
    r.Field("pos", &OrientedPoint::pos, "position on the track", "world units")
        .Field("tan", &OrientedPoint::tan,
               "tangent: the direction (and handle length) the track leaves the point in",
               "world units")
        .Field("rot", &OrientedPoint::rot, "rotation looking along the tangent, world up");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::OrientedPoint)

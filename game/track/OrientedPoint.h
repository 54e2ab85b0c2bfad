#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// A point of the track: position, tangent and the rotation looking along the tangent.
/// Control points keep their tangent as a handle (its length bends the segment); path
/// points carry unit tangents, or zero where the direction is undefined.
struct OrientedPoint {
    PLATFORM_STRUCT(OrientedPoint)

    platform::Vector3 pos;
    platform::Vector3 tan;
    platform::Quaternion rot = platform::Quaternion::Identity();

    OrientedPoint() = default;
    /// Keeps `tangent` as given; the rotation looks along it with world up, identity where
    /// it is (nearly) zero.
    OrientedPoint(const platform::Vector3& position, const platform::Vector3& tangent);
};

}  // namespace Korvane

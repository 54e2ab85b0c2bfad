#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

/// Where a camera is, where it looks and how wide (vertical field of view in degrees).
struct CameraPose {
    /// World position.
    Vector3 position;
    /// World rotation.
    Quaternion rotation;
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    /// From `a` toward `b` by `t` (unclamped): positions and fields of view linearly,
    /// rotations along the shorter arc.
    static CameraPose Blend(const CameraPose& a, const CameraPose& b, float t);
};

inline CameraPose CameraPose::Blend(const CameraPose& a, const CameraPose& b, float t) {
    return {a.position + (b.position - a.position) * t,
            Quaternion::SlerpUnclamped(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace platform

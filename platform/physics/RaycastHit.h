#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {

class Collider;

/// The nearest hit of a ray cast. When nothing was hit the record is empty: no collider,
/// distance 0, point and normal zero. Callers test for a hit with `distance > 0` or `collider`.
struct RaycastHit {
    /// World point where the ray meets the surface.
    Vector3 point;
    /// Unit surface normal at `point`, facing the ray's origin side.
    Vector3 normal;
    /// Distance from the ray's origin to `point`, world units; 0 when nothing was hit.
    float distance = 0.0f;
    /// The collider hit; none when nothing was hit.
    Ref<Collider> collider;
};

}  // namespace platform

#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere of `radius` around `center`; the object's largest scale component scales it.
class SphereCollider : public Collider {
    PLATFORM_OBJECT(SphereCollider, Collider)

    /// Centre in the object's local frame.
    Vector3 center;
    /// Radius before the object's scale.
    float radius = 0.5f;

    ShapeParams Params() const override;
};

}  // namespace platform

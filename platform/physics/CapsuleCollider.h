#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule along a local axis: `height` is the total length including both caps; a height
/// below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
    PLATFORM_OBJECT(CapsuleCollider, Collider)

    /// Centre in the object's local frame.
    Vector3 center;
    /// Radius before the object's scale (scaled by the larger of the two cross-axis scales).
    float radius = 0.5f;
    /// Total height including the caps, before the object's scale along the axis.
    float height = 2.0f;
    /// Axis of the capsule: 0 x, 1 y, 2 z.
    int32_t direction = 1;

    ShapeParams Params() const override;
};

}  // namespace platform

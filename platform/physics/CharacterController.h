#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// Dimensions of a walking character: an upright capsule used by queries and contacts. It is
/// moved by code and counts as a (kinematic) body for trigger pairs.
class CharacterController : public Collider {
    PLATFORM_OBJECT(CharacterController, Collider)

    /// Centre of the capsule in the object's local frame.
    Vector3 center;
    /// Radius before the object's scale.
    float radius = 0.5f;
    /// Total height including the caps, before the object's scale.
    float height = 2.0f;

    ShapeParams Params() const override;
    bool ActsAsBody() const override { return true; }
};

}  // namespace platform

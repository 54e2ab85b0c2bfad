#pragma once

#include "platform/physics/Collider2D.h"

namespace platform {

/// A circle of `radius` around `offset`; scaled by the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
    PLATFORM_OBJECT(CircleCollider2D, Collider2D)

    /// Radius before the object's scale.
    float radius = 0.5f;

    Shape2DParams Params() const override;
};

}  // namespace platform

#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box, `size` across, centred at `center` in the object's local frame (scaled with it).
class BoxCollider : public Collider {
    PLATFORM_OBJECT(BoxCollider, Collider)

    /// Centre in the object's local frame.
    Vector3 center;
    /// Full size along the local axes, before the object's scale.
    Vector3 size = Vector3::One();

    ShapeParams Params() const override;
};

}  // namespace platform

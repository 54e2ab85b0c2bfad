#pragma once

#include "platform/physics/Collider2D.h"

namespace platform {

/// A rectangle `size` across centred on `offset`, turned with its object.
class BoxCollider2D : public Collider2D {
    PLATFORM_OBJECT(BoxCollider2D, Collider2D)

    /// Full width and height before the object's scale.
    Vector2 size = Vector2::One();

    Shape2DParams Params() const override;
};

}  // namespace platform

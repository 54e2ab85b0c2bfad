#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"

namespace platform {

/// Kind of a 2D collider shape.
enum class Shape2DKind : uint8_t { Circle, Box };

/// A 2D collider's shape as its fields describe it, before the object's scale.
struct Shape2DParams {
    Shape2DKind kind = Shape2DKind::Circle;
    Vector2 offset;
    Vector2 size;
    float radius = 0.0f;

    /// Exact, field by field.
    bool SameAs(const Shape2DParams& o) const {
        return kind == o.kind && offset.x == o.offset.x && offset.y == o.offset.y &&
               size.x == o.size.x && size.y == o.size.y && radius == o.radius;
    }
};

}  // namespace platform

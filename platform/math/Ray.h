#pragma once

#include "platform/math/Vector3.h"

namespace platform {

/// A half-line: an origin and a unit direction.
struct Ray {
    /// Start point.
    Vector3 origin;
    /// Unit direction (zero when built from a zero vector).
    Vector3 direction = Vector3::Forward();

    /// Points along +z from the origin.
    constexpr Ray() = default;
    /// The direction is normalized.
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    /// The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform

#pragma once

#include "platform/math/Vector3.h"

namespace platform {

/// A half-line: an origin and a unit direction.
struct Ray {
    /// Start point, world units.
    Vector3 origin;
    /// Unit direction (normalized on construction; zero stays zero).
    Vector3 direction;

    Ray() = default;
    /// A ray from `origin_` along `direction_`, which is normalized.
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform

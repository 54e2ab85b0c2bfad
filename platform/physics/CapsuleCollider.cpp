/*
 * Describes a capsule to the physics layer as a plain shape record in the object's local frame,
 * and registers the same four values for reflection.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

// Copies the fields unchecked and unscaled: a height below twice the radius goes through as it
// stands, so whoever reads the record has to handle it.
ShapeParams CapsuleCollider::Params() const {
    ShapeParams p;
    p.kind = ShapeKind::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    return p;
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Field("center", &CapsuleCollider::center, "centre in the object's local frame", "world units")
        .Field(
            "radius", &CapsuleCollider::radius,
            "radius before the object's scale (scaled by the larger of the two cross-axis scales)",
            "world units")
        .Field("height", &CapsuleCollider::height,
               "total height including the caps, before the object's scale along the axis",
               "world units")
        .Field("direction", &CapsuleCollider::direction, "axis of the capsule: 0 x, 1 y, 2 z");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::CapsuleCollider)

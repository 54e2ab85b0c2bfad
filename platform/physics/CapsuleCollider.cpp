/*
 * Describes a capsule along a chosen axis. Params copies the fields as they stand, without scaling
 * or range checks; Collider::Bounds, for one, passes them to ResolveShape, which reports values it
 * cannot use.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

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
    r.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::CapsuleCollider)

/*
 * Describes a box collider as shape parameters and registers its type with two reflected fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

// Returns a snapshot in local units; the object's scale is not applied here.
ShapeParams BoxCollider::Params() const {
    ShapeParams p;
    p.kind = ShapeKind::Box;
    p.center = center;
    p.size = size;
    return p;
}

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Field("center", &BoxCollider::center, "centre in the object's local frame", "world units")
        .Field("size", &BoxCollider::size,
               "full size along the local axes, before the object's scale", "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::BoxCollider)

/*
 * Hands the box's geometry over as ShapeParams and names its fields for reflection.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

ShapeParams BoxCollider::Params() const {
    ShapeParams p;
    p.kind = ShapeKind::Box;
    p.center = center;
    // Full edge lengths, not half extents, with the object's scale not yet applied.
    p.size = size;
    return p;
}

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::BoxCollider)

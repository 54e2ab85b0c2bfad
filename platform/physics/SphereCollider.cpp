/*
 * Hands the sphere's local centre and unscaled radius on as ShapeParams and registers both fields
 * by name; ResolveShape applies the object's scale later.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

ShapeParams SphereCollider::Params() const {
    ShapeParams p;
    p.kind = ShapeKind::Sphere;
    p.center = center;
    p.radius = radius;
    return p;
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::SphereCollider)

/*
 * Turns a sphere collider's two fields into unscaled ShapeParams and registers both fields for
 * reflection.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

ShapeParams SphereCollider::Params() const {
    // Box, capsule and mesh fields keep their defaults, so SameAs between two spheres depends on
    // center and radius alone.
    ShapeParams p;
    p.kind = ShapeKind::Sphere;
    p.center = center;
    p.radius = radius;
    return p;
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Field("center", &SphereCollider::center, "centre in the object's local frame", "world units")
        .Field("radius", &SphereCollider::radius, "radius before the object's scale",
               "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::SphereCollider)

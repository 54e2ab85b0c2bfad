/*
 * Packs a circle's offset and unscaled radius into the common 2D shape record and reflects the
 * radius; the inherited offset is reflected by the base class.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

Shape2DParams CircleCollider2D::Params() const {
    Shape2DParams p;
    p.kind = Shape2DKind::Circle;
    p.offset = offset;
    p.radius = radius;
    return p;
}

void CircleCollider2D::Reflect(Reflector<CircleCollider2D>& r) {
    r.Field("radius", &CircleCollider2D::radius, "radius before the object's scale", "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::CircleCollider2D)

/*
 * Packs a rectangle's offset and full, unscaled size into the common 2D shape record and reflects
 * the size; the inherited offset is reflected by the base class.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

Shape2DParams BoxCollider2D::Params() const {
    Shape2DParams p;
    p.kind = Shape2DKind::Box;
    p.offset = offset;
    p.size = size;
    return p;
}

void BoxCollider2D::Reflect(Reflector<BoxCollider2D>& r) {
    r.Field("size", &BoxCollider2D::size, "full width and height before the object's scale",
            "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::BoxCollider2D)

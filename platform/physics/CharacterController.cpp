/*
 * Describes a walking character as a capsule in its object's local frame and registers the
 * dimensions for reflection; the record has the same form as a capsule collider's.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/TypeBuilder.h"

namespace platform {

ShapeParams CharacterController::Params() const {
    ShapeParams p;
    p.kind = ShapeKind::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    // Axis 1 is local y; no field or reflected entry exists for it, so the capsule tilts only if
    // the object does.
    p.direction = 1;
    return p;
}

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.Field("center", &CharacterController::center,
            "centre of the capsule in the object's local frame", "world units")
        .Field("radius", &CharacterController::radius, "radius before the object's scale",
               "world units")
        .Field("height", &CharacterController::height,
               "total height including the caps, before the object's scale", "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::CharacterController)

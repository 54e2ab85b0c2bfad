/*
 * Describes an upright capsule through the same parameters as a capsule collider, but with a fixed
 * axis.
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
    // Always the local y axis; there is no field for it, so Reflect has none to list.
    p.direction = 1;
    return p;
}

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::CharacterController)

/*
 * Hands the scale and gravity of a scene's component to the engine's 2D world once, on creation,
 * and registers both fields for reflection.
 */
#include "platform/physics/Physics2DSettings.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {

void Physics2DSettings::OnCreate() {
    Physics2DWorld& world = Engine::Current().System<Physics2DWorld>();
    // Either order ends in the same state: a new scale converts the kept gravity again.
    world.UnitsPerMeter(unitsPerMeter);
    world.Gravity(gravity);
}

void Physics2DSettings::Reflect(Reflector<Physics2DSettings>& r) {
    r.Field("unitsPerMeter", &Physics2DSettings::unitsPerMeter,
            "world units per Box2D metre (canvas pixels: about 100)", "world units per m")
        .Field("gravity", &Physics2DSettings::gravity, "gravity in world units per second squared",
               "world units per s^2");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Physics2DSettings)

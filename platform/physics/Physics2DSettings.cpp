/*
 * Copies a component's 2D settings into the engine's Physics2DWorld once, on creation; later edits
 * to the fields are not forwarded from here.
 */
#include "platform/physics/Physics2DSettings.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {

void Physics2DSettings::OnCreate() {
    Physics2DWorld& world = Engine::Current().System<Physics2DWorld>();
    world.UnitsPerMeter(unitsPerMeter);
    // The scale change above reapplied the world's previous gravity, which this replaces.
    world.Gravity(gravity);
}

void Physics2DSettings::Reflect(Reflector<Physics2DSettings>& r) {
    r.Field("unitsPerMeter", &Physics2DSettings::unitsPerMeter)
        .Field("gravity", &Physics2DSettings::gravity);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Physics2DSettings)

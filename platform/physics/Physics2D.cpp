/*
 * Passes 2D gravity and scale straight to the current engine's Physics2DWorld and keeps no copy;
 * the world refuses unusable values, logs an error and keeps the old ones.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {

Vector2 Physics2D::Gravity() {
    return Engine::Current().System<Physics2DWorld>().Gravity();
}

void Physics2D::Gravity(const Vector2& value) {
    Engine::Current().System<Physics2DWorld>().Gravity(value);
}

float Physics2D::UnitsPerMeter() {
    return Engine::Current().System<Physics2DWorld>().UnitsPerMeter();
}

void Physics2D::UnitsPerMeter(float value) {
    Engine::Current().System<Physics2DWorld>().UnitsPerMeter(value);
}

}  // namespace platform

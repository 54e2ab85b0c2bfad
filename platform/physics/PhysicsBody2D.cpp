/*
 * Joins a 2D body to the engine's Physics2DWorld while it is enabled and takes in forces from
 * scripts. Continuous forces gather in force_ for the world to use, whereas impulses alter
 * velocity at once. A null backend_ makes both removal paths return early.
 */
#include "platform/physics/PhysicsBody2D.h"

#include <cmath>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {

PhysicsBody2D::PhysicsBody2D() = default;

// Uses TryCurrent, unlike OnDisable, because a body may be destroyed when no engine is current.
PhysicsBody2D::~PhysicsBody2D() {
    if (!backend_) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (Physics2DWorld* world = engine->FindSystem<Physics2DWorld>()) world->RemoveBody(*this);
    }
}

void PhysicsBody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) {
        Console::Error("PhysicsBody2D on '" + Owner().Name() +
                       "': AddForce got a non-finite vector (" + std::to_string(force.x) + ", " +
                       std::to_string(force.y) + "); ignored");
        return;
    }
    // Tested after the finite check, so a bad vector is logged even on a kinematic body.
    if (isKinematic) return;
    if (mode == ForceMode2D::Force) {
        force_ += force;
    } else {
        // Any mode other than Force is treated as an impulse. With mass 4, (8, 0) adds (2, 0) to
        // velocity; an unusable mass counts as 1.
        velocity += force / (std::isfinite(mass) && mass > 0 ? mass : 1.0f);
    }
}

void PhysicsBody2D::OnEnable() {
    // Enabling the first 2D body or collider may create the world, whereas OnDisable only looks
    // for an existing one.
    Engine::Current().System<Physics2DWorld>().AddBody(*this);
}

void PhysicsBody2D::OnDisable() {
    if (!backend_) return;
    if (Physics2DWorld* world = Engine::Current().FindSystem<Physics2DWorld>())
        world->RemoveBody(*this);
}

void PhysicsBody2D::Reflect(Reflector<PhysicsBody2D>& r) {
    // Drag here follows Box2D's per-step formula, not the exponential law of PhysicsBody: at drag
    // 0.5 and a 0.02 s step, speed is divided by 1.01.
    r.Field("mass", &PhysicsBody2D::mass, "mass in kilograms (> 0), whatever the colliders' sizes",
            "kg")
        .Field("gravityScale", &PhysicsBody2D::gravityScale, "multiplier of the world's 2D gravity")
        .Field("linearDrag", &PhysicsBody2D::linearDrag,
               "linear drag per second (Box2D damping: v *= 1 / (1 + dt * drag) each step)", "1/s")
        .Field("angularDrag", &PhysicsBody2D::angularDrag, "angular drag per second, same law",
               "1/s")
        .Field("isKinematic", &PhysicsBody2D::isKinematic, "moved by code only")
        .Field("velocity", &PhysicsBody2D::velocity,
               "velocity in units per second (dynamic bodies: written back every step)",
               "world units per s")
        .Field("angularVelocity", &PhysicsBody2D::angularVelocity,
               "angular velocity about z, radians per second", "rad/s");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::PhysicsBody2D)

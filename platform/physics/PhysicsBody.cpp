/*
 * Puts a rigid body under script control and ties it to the engine's PhysicsWorld, which it joins
 * when enabled and leaves when disabled or destroyed. Forces and torques add up in private fields
 * that the befriended world can reach, while impulses and velocity changes go straight into the
 * public velocity field. A null backend_ means there is nothing to remove, query or wake.
 */
#include "platform/physics/PhysicsBody.h"

#include <cmath>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/physics/BodyBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

PhysicsBody::PhysicsBody() = default;

// Catches a body destroyed while it still has a backend. Engine and world are both looked up in
// ways that may yield null, so destruction also works after either is gone.
PhysicsBody::~PhysicsBody() {
    if (!backend_) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (PhysicsWorld* world = engine->FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
    }
}

void PhysicsBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Console::Error("PhysicsBody on '" + Owner().Name() +
                       "': AddForce got a non-finite vector (" + std::to_string(force.x) + ", " +
                       std::to_string(force.y) + ", " + std::to_string(force.z) + "); ignored");
        return;
    }
    if (isKinematic) return;
    // A zero, negative or non-finite mass counts as 1, so Impulse never divides by zero. With mass
    // 2, a vector of (10, 0, 0) stores a force of (20, 0, 0) as Acceleration but adds (5, 0, 0) to
    // velocity as Impulse.
    const float m = std::isfinite(mass) && mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * m;
            break;
        case ForceMode::Impulse:
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void PhysicsBody::AddTorque(const Vector3& torque) {
    if (!Finite(torque)) {
        Console::Error("PhysicsBody on '" + Owner().Name() +
                       "': AddTorque got a non-finite vector; ignored");
        return;
    }
    if (!isKinematic) torque_ += torque;
}

bool PhysicsBody::IsSleeping() const {
    // A body that Bullet has only marked as wanting deactivation still counts as awake.
    return backend_ && backend_->rigid.getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::WakeUp() {
    // Passing true skips Bullet's own test for static and kinematic objects, so the isKinematic
    // check has to be made here.
    if (backend_ && !isKinematic) backend_->rigid.activate(true);
}

void PhysicsBody::OnEnable() {
    Engine::Current().System<PhysicsWorld>().AddBody(*this);
}

void PhysicsBody::OnDisable() {
    if (!backend_) return;
    if (PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>())
        world->RemoveBody(*this);
}

void PhysicsBody::Reflect(Reflector<PhysicsBody>& r) {
    r.Field("mass", &PhysicsBody::mass, "mass in kilograms (> 0)", "kg")
        .Field("drag", &PhysicsBody::drag, "linear drag per second: speed decays by exp(-drag * t)",
               "1/s")
        .Field("angularDrag", &PhysicsBody::angularDrag, "angular drag per second, same law", "1/s")
        .Field("useGravity", &PhysicsBody::useGravity, "world gravity applies to this body")
        .Field("isKinematic", &PhysicsBody::isKinematic,
               "moved by code only; the solver neither moves it nor applies forces to it")
        .Field("velocity", &PhysicsBody::velocity,
               "linear velocity, world units per second (dynamic bodies: written back every step)",
               "world units per s")
        .Field("angularVelocity", &PhysicsBody::angularVelocity,
               "angular velocity around the world axes, radians per second (a rate, as the solver "
               "takes it)",
               "rad/s")
        .Method("WakeUp", &PhysicsBody::WakeUp);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::PhysicsBody)

#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {

class PhysicsWorld;
namespace physics {
struct BodyBackend;
}

/// How AddForce applies its vector.
enum class ForceMode : int32_t {
    /// A force in newtons, applied over the next physics step (mass matters).
    Force,
    /// An acceleration over the next step (mass ignored).
    Acceleration,
    /// An instant change of momentum (mass matters), applied at once to `velocity`.
    Impulse,
    /// An instant change of velocity (mass ignored), applied at once to `velocity`.
    VelocityChange,
};

/// Makes its object (and the solid colliders on it and its descendants) a rigid body.
/// Dynamic bodies are moved by the solver and their pose and velocities are written back to
/// the transform and fields after each physics step; kinematic bodies are moved by code and
/// push dynamic ones. Fields may be edited at any time; edits reach the solver at the next
/// physics step. Non-finite values are refused with one logged error and the last good value
/// is restored.
class PhysicsBody : public Component {
    PLATFORM_OBJECT(PhysicsBody, Component)

    PhysicsBody();
    ~PhysicsBody() override;

    /// Mass in kilograms (> 0).
    float mass = 1.0f;
    /// Linear drag per second: speed decays by exp(-drag * t).
    float drag = 0.0f;
    /// Angular drag per second, same law.
    float angularDrag = 0.05f;
    /// World gravity applies to this body.
    bool useGravity = true;
    /// Moved by code only; the solver neither moves it nor applies forces to it.
    bool isKinematic = false;
    /// Linear velocity, world units per second (dynamic bodies: written back every step).
    Vector3 velocity;
    /// Angular velocity around the world axes, radians per second (a rate, as the solver
    /// takes it).
    Vector3 angularVelocity;

    /// Adds a force or an impulse at the centre of mass. Ignored on kinematic bodies;
    /// non-finite values are refused with one logged error.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Same as AddForce(impulse, ForceMode::Impulse): `velocity` changes at once.
    void AddImpulse(const Vector3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    /// Adds a torque (newton metres) over the next physics step. Ignored on kinematic bodies.
    void AddTorque(const Vector3& torque);
    /// True while the body sleeps (at rest; woken by contacts or by changing its fields).
    bool IsSleeping() const;
    /// Wakes a sleeping body.
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 force_;
    Vector3 torque_;
    physics::BodyBackend* backend_ = nullptr;
};

}  // namespace platform

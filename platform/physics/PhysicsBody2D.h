#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

class Physics2DWorld;
namespace physics {
struct Body2DBackend;
}

/// How PhysicsBody2D::AddForce applies its vector.
enum class ForceMode2D : int32_t {
    /// A force applied over the next physics step.
    Force,
    /// An instant change of momentum, applied at once to `velocity`.
    Impulse,
};

/// Makes its object a Box2D body moving in the x-y plane (may be added at run time; the
/// colliders already on the object and its descendants join it). Dynamic bodies' position,
/// rotation about z and velocities are written back after every physics step. Box2D moves a
/// body at most 2 units per step (100 units per second at 50 steps a second).
class PhysicsBody2D : public Component {
    PLATFORM_OBJECT(PhysicsBody2D, Component)

    PhysicsBody2D();
    ~PhysicsBody2D() override;

    /// Mass in kilograms (> 0), whatever the colliders' sizes.
    float mass = 1.0f;
    /// Multiplier of the world's 2D gravity.
    float gravityScale = 1.0f;
    /// Linear drag per second (Box2D damping: v *= 1 / (1 + dt * drag) each step).
    float linearDrag = 0.0f;
    /// Angular drag per second, same law.
    float angularDrag = 0.05f;
    /// Moved by code only.
    bool isKinematic = false;
    /// Velocity in units per second (dynamic bodies: written back every step).
    Vector2 velocity;
    /// Angular velocity about z, radians per second.
    float angularVelocity = 0.0f;

    /// Adds a force (over the next step) or an impulse (at once, to `velocity`) at the centre
    /// of mass. Ignored on kinematic bodies; non-finite values are refused with an error.
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    /// Same as AddForce(impulse, ForceMode2D::Impulse).
    void AddImpulse(const Vector2& impulse) { AddForce(impulse, ForceMode2D::Impulse); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    Vector2 force_;
    physics::Body2DBackend* backend_ = nullptr;
};

}  // namespace platform

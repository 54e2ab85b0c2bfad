#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Shape2DParams.h"

namespace platform {

class PhysicsBody2D;
class Physics2DWorld;
namespace physics {
struct Collider2DBackend;
}

/// Base of the 2D colliders, in the x-y plane of their object's transform (z is ignored;
/// the rotation about z turns the shape). A collider belongs to the nearest enabled
/// PhysicsBody2D on its object or an ancestor; without one it is static and follows its
/// object when code moves it.
///
/// OnTriggerEnter2D reaches the components of both objects (and of a body's object on an
/// ancestor) after the physics step in which a trigger pair starts to overlap; as Box2D
/// does, a pair needs at least one non-kinematic body. Bad values (non-finite, out of the
/// world limits, extents below 0.005) leave the collider out with one logged error.
class Collider2D : public Component {
    PLATFORM_OBJECT(Collider2D, Component)

    Collider2D();
    ~Collider2D() override;

    /// A trigger reports overlaps and never pushes anything.
    bool isTrigger = false;
    /// Centre offset in the object's local x-y plane.
    Vector2 offset;

    /// The body this collider moves with, or null for a static collider.
    PhysicsBody2D* AttachedBody() const;
    /// True while the collider takes part in the 2D world.
    bool InWorld() const;

    /// The shape as the fields say now.
    virtual Shape2DParams Params() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    physics::Collider2DBackend* backend_ = nullptr;
};

}  // namespace platform

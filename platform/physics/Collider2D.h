#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

class PhysicsBody2D;
class Physics2DWorld;
namespace physics {
struct Collider2DBackend;
}

/// Kind of a 2D collider shape.
enum class Shape2DKind : uint8_t { Circle, Box };

/// A 2D collider's shape as its fields describe it, before the object's scale.
struct Shape2DParams {
    Shape2DKind kind = Shape2DKind::Circle;
    Vector2 offset;
    Vector2 size;
    float radius = 0.0f;

    /// Exact, field by field.
    bool SameAs(const Shape2DParams& o) const {
        return kind == o.kind && offset.x == o.offset.x && offset.y == o.offset.y &&
               size.x == o.size.x && size.y == o.size.y && radius == o.radius;
    }
};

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

#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/ShapeParams.h"

namespace platform {

class PhysicsBody;
class PhysicsWorld;
namespace physics {
struct ColliderBackend;
}

/// Base of the 3D colliders. A collider follows its object's transform: objects moved by
/// code are synced into the physics world before each physics step (or by
/// Physics::SyncTransforms). It belongs to the nearest enabled PhysicsBody on its object or
/// an ancestor; without one it is static (moving it is allowed and synced all the same).
///
/// Contacts and hooks (dispatched after each physics step, never from inside the solver):
/// - Trigger pairs: at least one collider is a trigger and at least one side has a body
///   (kinematic counts; a CharacterController counts as one). OnTriggerEnter when the shapes
///   start to overlap, OnTriggerExit when they stop.
/// - Solid pairs with at least one non-kinematic body: OnCollisionEnter at the first touch.
/// - Receivers: every component on each collider's object, and on its body's object when the
///   body sits on an ancestor. Events of one step go out trigger exits first, then trigger
///   entries, then collision entries, each ordered by the ids of the two colliders; the
///   collider with the lower id's side is called first.
/// - A collider that is disabled, or whose object is deactivated, while touching: its trigger
///   pairs end and the other side gets OnTriggerExit after the next physics step; the side
///   turned off gets nothing. Turned back on while still overlapping: a new OnTriggerEnter.
/// - A collider destroyed while touching: its pairs end silently; no hook names it and no
///   hook reaches it. Every call is made only while both colliders still exist.
///
/// Bad values (non-finite or out-of-range pose, size or radius; extents below
/// physics::kMinExtent) leave the collider out of the world with one logged error until its
/// values are valid again.
class Collider : public Component {
    PLATFORM_OBJECT(Collider, Component)

    Collider();
    ~Collider() override;

    /// A trigger reports overlaps and never pushes anything.
    bool isTrigger = false;

    /// World-space box around the shape, from the current transform and fields; a zero box at
    /// the object's position when the values are unusable.
    platform::Bounds Bounds() const;
    /// The body this collider moves with, or null for a static collider.
    PhysicsBody* AttachedBody() const;
    /// True while the collider takes part in the physics world (on, valid values).
    bool InWorld() const;

    /// The shape as the fields say now, local frame, before the object's scale.
    virtual ShapeParams Params() const = 0;
    /// A character controller counts as a body for trigger pairs.
    virtual bool ActsAsBody() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics::ColliderBackend* backend_ = nullptr;
};

}  // namespace platform

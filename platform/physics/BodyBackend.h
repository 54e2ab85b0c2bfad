#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/ProxyOwner.h"

namespace platform {
class PhysicsBody;
}

namespace platform::physics {

/// The physics world's record of a body that is on: a Bullet rigid body over a compound of
/// its solid colliders, plus the field values seen at the last sync.
struct BodyBackend {
    BodyBackend();

    PhysicsBody* owner = nullptr;
    /// Index in the world's body list.
    int32_t slot = -1;
    /// Every collider attached to this body (standalone triggers included).
    std::vector<ColliderBackend*> attached;
    /// The compound's children, in compound order.
    std::vector<ColliderBackend*> children;
    btCompoundShape compound;
    btRigidBody rigid;
    ProxyOwner proxy;
    bool inBullet = false;
    /// Pose is usable (finite, inside the limits).
    bool valid = true;
    bool reported = false;
    bool restoreReported = false;  // a broken-down step was reported
    bool speedReported = false;    // speeds past the limits were reported

    // Values as of the last sync or write-back.
    uint32_t version = 0;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity;
    Vector3 angularVelocity;
    /// Velocity at the start of the current step (for Collision::relativeVelocity).
    Vector3 stepVelocity;

    /// Simulated by the solver.
    bool Dynamic() const { return !isKinematic; }
};

}  // namespace platform::physics

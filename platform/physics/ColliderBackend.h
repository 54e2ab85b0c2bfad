#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstdint>
#include <memory>

#include "platform/physics/ProxyOwner.h"
#include "platform/physics/ShapeParams.h"
#include "platform/physics/WorldShape.h"

namespace platform {
class Collider;
}

namespace platform::physics {

/// The physics world's record of a collider that is on: its last synced values, its world
/// shape for queries, and its Bullet objects.
struct ColliderBackend {
    Collider* owner = nullptr;
    /// Index in the world's collider list.
    int32_t slot = -1;
    /// Attached body (nearest enabled body on the object or an ancestor), or null.
    BodyBackend* body = nullptr;
    /// Index in the body's compound, or -1 when the collider is a standalone object.
    int32_t childIndex = -1;
    /// Values passed validation; the collider is in the world.
    bool valid = false;
    /// An error was logged for the current bad values (one per episode).
    bool reported = false;
    /// Added to the Bullet world as a standalone object.
    bool inBullet = false;
    /// Slot in the query index, or -1 while out of it.
    int32_t querySlot = -1;

    // Values as of the last sync.
    uint32_t version = 0;
    /// The pass of SyncTransforms that last synced it (0: none).
    uint32_t syncPass = 0;
    int32_t layer = 0;
    bool isTrigger = false;
    bool actsAsBody = false;
    ShapeParams params;

    /// World geometry used by queries and contacts.
    WorldShape shape;
    /// Pose relative to the body when a compound child.
    btTransform childLocal = btTransform::getIdentity();

    /// The Bullet shape (owned unless it is an unscaled mesh, which the mesh data owns).
    std::unique_ptr<btCollisionShape> ownedShape;
    btCollisionShape* btShape = nullptr;
    /// The standalone collision object (unused while a compound child).
    btCollisionObject object;
    ProxyOwner proxy;

    /// Joins the body's compound rather than standing alone.
    bool WantsCompound() const {
        return body != nullptr && !isTrigger && params.kind != ShapeKind::Mesh;
    }
};

}  // namespace platform::physics

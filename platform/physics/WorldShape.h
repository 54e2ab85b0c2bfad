#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <memory>
#include <string>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeParams.h"

namespace platform {
class Transform;
}

namespace platform::physics {

/// A collider's shape placed in the world, scale baked in: what queries test and what the
/// Bullet shape is built from.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    /// Rotation and world position of the shape's centre (the object's origin for meshes).
    btTransform pose = btTransform::getIdentity();
    /// Box half-extents along the box's axes.
    btVector3 halfExtents{0, 0, 0};
    /// Sphere or capsule radius.
    btScalar radius = 0;
    /// Capsule: half the distance between the two cap centres (0 for a sphere-like capsule).
    btScalar halfHeight = 0;
    /// Capsule axis: 0 x, 1 y, 2 z.
    int axis = 1;
    /// Capsule cap centres (kept by UpdateBounds for the query tests).
    btVector3 capA{0, 0, 0};
    btVector3 capB{0, 0, 0};
    /// Mesh triangles (local frame, unscaled) and the object's scale.
    const MeshShapeData* mesh = nullptr;
    btVector3 meshScale{1, 1, 1};
    /// Exact world bounds (no collision margins).
    btVector3 aabbMin{0, 0, 0};
    btVector3 aabbMax{0, 0, 0};

    /// Same dimensions (the Bullet shape can be kept; only the pose differs).
    bool SameDimensions(const WorldShape& o) const {
        return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius &&
               halfHeight == o.halfHeight && axis == o.axis && mesh == o.mesh &&
               meshScale == o.meshScale;
    }
    /// World bounds (and capsule cap centres) recomputed from `pose` and the dimensions.
    void UpdateBounds();
};

/// The Bullet shape of a box, sphere or capsule, with Bullet's default margin; nullptr for a
/// mesh, which is not convex.
std::unique_ptr<btConvexShape> ConvexShapeOf(const WorldShape& shape);

/// Places `params` with the world pose and scale of `transform`. On bad values returns false
/// and says why in `error` (without the object's name).
bool ResolveShape(const ShapeParams& params, const Transform& transform, WorldShape& out,
                  std::string& error);

}  // namespace platform::physics

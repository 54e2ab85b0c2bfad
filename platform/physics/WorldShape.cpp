/*
 * Turns a collider's local parameters and its object's transform into a world-space shape with the
 * scale baked in, and builds Bullet convex shapes from the result. ResolveShape checks the values,
 * fills in the dimensions for the kind, then calls UpdateBounds and compares the box with the
 * world limits. UpdateBounds reads just the stored pose and dimensions, so it can be run again
 * after a change of pose alone. ConvexShapeOf uses the dimensions as they stand and checks none of
 * them.
 */
#include "platform/physics/WorldShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/ToText.h"
#include "platform/physics/MeshShapeData.h"
#include "platform/physics/PhysicsLimits.h"

namespace platform::physics {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

std::unique_ptr<btConvexShape> ConvexShapeOf(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(s.halfExtents);
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            // Bullet takes the full distance between the cap centres, caps not included, hence the
            // doubling. The plain btCapsuleShape lies along y, so x and z need their own classes.
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.halfHeight * 2);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.halfHeight * 2);
            return std::make_unique<btCapsuleShape>(s.radius, s.halfHeight * 2);
        case ShapeKind::Mesh:
            break;
    }
    return nullptr;
}

void WorldShape::UpdateBounds() {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3& origin = pose.getOrigin();
    btVector3 extent(0, 0, 0);
    btVector3 center = origin;
    switch (kind) {
        case ShapeKind::Box:
            // The absolute rotation matrix times the half-extents gives the tightest world box:
            // half-extents (1, 1, 1) turned 45 degrees about y reach about 1.41 on x and z and
            // stay 1 on y.
            extent = basis.absolute() * halfExtents;
            break;
        case ShapeKind::Sphere:
            extent.setValue(radius, radius, radius);
            break;
        case ShapeKind::Capsule: {
            // Column `axis` of the rotation is the capsule's axis in world space. The bounds are
            // those of the segment between the caps, grown by the radius on each world axis.
            const btVector3 half = basis.getColumn(axis) * halfHeight;
            capA = origin - half;
            capB = origin + half;
            extent = half.absolute() + btVector3(radius, radius, radius);
            break;
        }
        case ShapeKind::Mesh: {
            // The mesh's local box need not be centred on the object's origin, so its centre is
            // scaled and rotated as well. No vertex is visited, but `mesh` must be set before this
            // runs.
            const btVector3 localCenter = (mesh->LocalMin() + mesh->LocalMax()) * 0.5f * meshScale;
            const btVector3 localExtent = (mesh->LocalMax() - mesh->LocalMin()) * 0.5f * meshScale;
            center = basis * localCenter + origin;
            extent = basis.absolute() * localExtent;
            break;
        }
    }
    aabbMin = center - extent;
    aabbMax = center + extent;
}

bool ResolveShape(const ShapeParams& params, const Transform& transform, WorldShape& out,
                  std::string& error) {
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Vector3 scale = transform.LossyScale();
    if (!Finite(position) || !Finite(rotation) || !Finite(scale)) {
        error = "its transform is not finite (position " + ToText(position) + ", scale " +
                ToText(scale) + ")";
        return false;
    }
    // A mirroring scale such as (-2, 1, 1) counts as (2, 1, 1), so extents and radii never turn
    // negative.
    const btVector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    // Starting from defaults keeps values of an earlier kind from lingering, which matters because
    // SameDimensions compares the fields of every kind. A failure after this point leaves `out`
    // partly filled, so only the return value tells whether it can be used.
    out = WorldShape{};
    out.kind = params.kind;
    out.pose.setRotation(ToBt(rotation));
    if (!Finite(params.center)) {
        error = "its center " + ToText(params.center) + " is not finite";
        return false;
    }
    out.pose.setOrigin(ToBt(transform.TransformPoint(params.center)));

    switch (params.kind) {
        case ShapeKind::Box: {
            const Vector3& size = params.size;
            if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0) {
                error = "its size " + ToText(size) + " is negative or not finite";
                return false;
            }
            out.halfExtents = ToBt(size) * s * 0.5f;
            // Tested after scaling, so a good size flattened by a near-zero scale is refused too.
            if (out.halfExtents.x() < kMinExtent || out.halfExtents.y() < kMinExtent ||
                out.halfExtents.z() < kMinExtent) {
                error = "its size " + ToText(size) + " at scale " + ToText(scale) +
                        " has a zero or near-zero extent";
                return false;
            }
            break;
        }
        case ShapeKind::Sphere: {
            if (!std::isfinite(params.radius) || params.radius < 0) {
                error = "its radius " + ToText(params.radius) + " is negative or not finite";
                return false;
            }
            // A sphere cannot stretch unevenly, so the largest scale component wins: radius 0.5 at
            // scale (1, 3, 2) gives 1.5.
            out.radius = params.radius * s[s.maxAxis()];
            if (out.radius < kMinExtent) {
                error = "its radius " + ToText(params.radius) + " at scale " + ToText(scale) +
                        " is zero or near zero";
                return false;
            }
            break;
        }
        case ShapeKind::Capsule: {
            if (params.direction < 0 || params.direction > 2) {
                error = "its direction " + std::to_string(params.direction) +
                        " is not an axis (0 x, 1 y, 2 z)";
                return false;
            }
            if (!std::isfinite(params.radius) || params.radius < 0 ||
                !std::isfinite(params.height) || params.height < 0) {
                error = "its radius " + ToText(params.radius) + " or height " +
                        ToText(params.height) + " is negative or not finite";
                return false;
            }
            const int a = params.direction;
            // The modulo picks the two axes across the capsule: for direction 1 they are 2 (z) and
            // 0 (x). The larger of their scales widens the radius.
            const btScalar cross = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            out.axis = a;
            out.radius = params.radius * cross;
            // The height includes both caps: height 2 and radius 0.5 at scale 1 leave 2 * 0.5 -
            // 0.5 = 0.5. A height below the diameter would go negative, so it stops at 0 and the
            // capsule becomes a sphere.
            out.halfHeight = std::max(btScalar(0), params.height * s[a] * 0.5f - out.radius);
            if (out.radius < kMinExtent) {
                error = "its radius " + ToText(params.radius) + " at scale " + ToText(scale) +
                        " is zero or near zero";
                return false;
            }
            break;
        }
        case ShapeKind::Mesh: {
            if (!params.mesh) {
                error.clear();  // not set yet: out of the world, nothing to report
                return false;
            }
            if (!params.mesh->Shape()) {
                error = "it has no usable triangle";
                return false;
            }
            if (s.x() < kMinExtent || s.y() < kMinExtent || s.z() < kMinExtent) {
                error = "its scale " + ToText(scale) + " is zero or near zero";
                return false;
            }
            // Mesh triangles are relative to the object's origin, so this replaces the origin
            // derived from `params.center`, which has no effect on meshes beyond having to be
            // finite.
            out.pose.setOrigin(ToBt(position));
            out.mesh = params.mesh;
            out.meshScale = s;
            break;
        }
    }
    out.UpdateBounds();
    const btScalar limit = kMaxCoordinate;
    for (int i = 0; i < 3; ++i) {
        // Written as negated comparisons so that a NaN bound fails as well; finite inputs can
        // still overflow when multiplied.
        if (!(out.aabbMin[i] >= -limit) || !(out.aabbMax[i] <= limit)) {
            error = "its bounds reach beyond the world limits (+-" + std::to_string(int(limit)) +
                    " units)";
            return false;
        }
    }
    return true;
}

}  // namespace platform::physics

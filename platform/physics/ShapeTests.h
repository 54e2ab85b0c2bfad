#pragma once

#include "platform/physics/BulletMath.h"
#include "platform/physics/WorldShape.h"

// Exact ray and sphere tests against one placed shape, written for the query path: no
// allocation, no iteration tolerance.
namespace platform::physics {

/// Nearest entry of the ray origin + t * dir (dir of unit length) with 0 < t <= maxT. A ray
/// whose origin is inside (or on) a convex shape does not hit it; triangles are two-sided.
/// On a hit sets t and the unit normal facing the ray's origin side.
bool RayHitsShape(const WorldShape& shape, const btVector3& origin, const btVector3& dir,
                  btScalar maxT, btScalar& t, btVector3& normal);

/// True when the sphere touches or overlaps the shape.
bool SphereTouchesShape(const WorldShape& shape, const btVector3& center, btScalar radius);

/// True when two box, sphere or capsule shapes touch or overlap (exact, no margins). Meshes
/// are not handled: false.
bool ShapesTouch(const WorldShape& a, const WorldShape& b);

/// Closest point of segment [a, b] to p.
btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p);

/// The two cap centres of a capsule shape.
void CapsuleSegment(const WorldShape& shape, btVector3& a, btVector3& b);

}  // namespace platform::physics

#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class PhysicsWorld;

/// The questions of Physics::Raycast and Physics::OverlapSphere asked the plain Bullet way:
/// btCollisionWorld::rayTest with a closest-hit callback and contactTest with a sphere
/// object, filtered by the same layer bits. Slow and allocating; it exists to check and
/// measure the query path against. Unlike the query path it may report a collider whose
/// shape contains the ray's origin.
class ReferenceQueries {
public:
    /// How an answer of the query path compares with the reference answer.
    enum class Agreement { Same, WithinTolerance, Different };
    /// Bullet's ray cast stops once it is this close to a surface.
    static constexpr float kRayTolerance = 0.011f;
    /// Bullet's closest-point tests round box edges by the collision margin.
    static constexpr float kMarginTolerance = 0.041f;

    /// Bullet's two ray-versus-convex algorithms: its default (an approximate sub-simplex
    /// cast) and a GJK cast. Both stop near the surface and each misses or invents hits now
    /// and then where the other does not.
    enum class Caster { SubSimplex, Gjk };

    /// Nearest hit or false with an empty record; `direction` of any non-zero length.
    static bool Raycast(PhysicsWorld& world, const Vector3& origin, const Vector3& direction,
                        float maxDistance, int32_t layerMask, RaycastHit& hit,
                        Caster caster = Caster::SubSimplex);
    /// Colliders touching the sphere, appended to `out` once each; returns how many.
    static int32_t OverlapSphere(PhysicsWorld& world, const Vector3& center, float radius,
                                 int32_t layerMask, std::vector<Collider*>& out);

    /// Same collider and distance (within the cast's stop distance along the ray), or a
    /// difference Bullet's own inexactness explains: a grazing ray, an origin within
    /// kRayTolerance of a surface, or Bullet's other caster agreeing with `fast`.
    static Agreement CompareRay(PhysicsWorld& world, const Vector3& origin,
                                const Vector3& direction, float maxDistance, int32_t layerMask,
                                const RaycastHit& fast, const RaycastHit& plain,
                                Caster plainCaster = Caster::SubSimplex);
    /// Same colliders, or the extra ones of either side lie within kMarginTolerance of the
    /// sphere's surface. `fast` and `plain` are sorted.
    static Agreement CompareOverlap(PhysicsWorld& world, const Vector3& center, float radius,
                                    int32_t layerMask, const std::vector<Collider*>& fast,
                                    const std::vector<Collider*>& plain);
};

}  // namespace platform

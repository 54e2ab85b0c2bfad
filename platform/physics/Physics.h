#pragma once

#include <cstdint>
#include <span>

#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

/// A collider as the overlap queries test it, as of the last sync.
struct OverlapShape {
    /// Exact world bounds: a sphere reaches a collider only when its own bounds touch these.
    Vector3 boundsMin;
    Vector3 boundsMax;
    /// Sphere or capsule: it touches a sphere (c, r) when the squared distance from c to the
    /// segment a-b (a == b for a sphere) is at most (r + radius) squared. Other shapes are
    /// tested by OverlapSphereTouches.
    bool round = false;
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
};

/// 3D physics façade over the running engine's PhysicsWorld. Queries see colliders (pose,
/// size, layer, trigger flag) as of the last physics step or SyncTransforms: objects moved
/// since then are found where they were. Queries allocate nothing, report trigger colliders unless
/// QueriesHitTriggers(false), and refuse non-finite input and rays shorter than
/// physics::kMinRayLength with one logged error and an empty result.
class Physics {
public:
    /// Every layer.
    static constexpr int32_t kAllLayers = -1;
    /// Every layer but "Ignore Raycast" (2).
    static constexpr int32_t kDefaultRaycastLayers = ~(int32_t(1) << 2);

    /// Nearest hit of the ray from `origin` along `direction` (any length but zero) within
    /// `maxDistance` (infinity: unlimited) on the layers of `layerMask`. A collider whose
    /// convex shape contains the origin is not hit. Nothing hit: false and an empty record
    /// (no collider, distance 0).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int32_t layerMask, RaycastHit& hit);
    /// Same for a Ray.
    static bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHit& hit) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
    }
    /// Colliders on the layers of `layerMask` that touch or overlap the sphere, in no
    /// particular order, written to `results` (up to its size); returns how many were written.
    /// A negative radius finds nothing.
    static int32_t OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                                 std::span<Collider*> results);
    /// Same, into a buffer of the world's that stays valid until the next call.
    static std::span<Collider* const> OverlapSphere(const Vector3& center, float radius,
                                                    int32_t layerMask);

    /// The shape OverlapSphere tests `collider` against; false (and `out` untouched) when the
    /// collider is not in the queries' world (off, or its shape could not be placed).
    static bool GetOverlapShape(const Collider& collider, OverlapShape& out);
    /// Asks the memory for what GetOverlapShape reads of `collider`, in two steps a little
    /// apart (`near` false, then true): a walk over many colliders need not wait for each.
    static void PrefetchOverlapShape(const Collider& collider, bool near);
    /// Whether OverlapSphere would report `collider` for this sphere, by the same bounds and
    /// shape test; its layer and trigger flag are not looked at. False for a collider outside
    /// the queries' world.
    static bool OverlapSphereTouches(const Collider& collider, const Vector3& center, float radius);
    /// Changes whenever a query could answer differently: a sync that moved or changed a
    /// collider, a collider added or taken out, QueriesHitTriggers changed. Equal values mean
    /// every query, and every shape above, gives the same answer as before.
    static uint64_t QueryStamp();

    /// Gravity in world units per second squared; default (0, -9.81, 0).
    static Vector3 Gravity();
    static void Gravity(const Vector3& value);
    /// Whether queries report trigger colliders (default true).
    static bool QueriesHitTriggers();
    static void QueriesHitTriggers(bool value);
    /// Whether contacts (triggers and collisions) between colliders on layers `a` and `b` are
    /// ignored; queries are not affected. Starts as LayerMask::DefaultCollides says; a change
    /// applies from the next step (pairs already touching end there). Layers outside 0..31
    /// log an error and change nothing.
    static void IgnoreLayerCollision(int32_t a, int32_t b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t a, int32_t b);
    /// Pushes objects moved by code and edited fields into the world now (the physics step
    /// does this by itself).
    static void SyncTransforms();
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <span>

#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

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

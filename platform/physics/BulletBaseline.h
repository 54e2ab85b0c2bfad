#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

/// The layer's questions asked the way a Bullet programmer would set them up by hand: a
/// collision world of its own holding each collider's Bullet shape as a plain object (no
/// compounds, no bodies, filter group = layer bit), a btDbvtBroadphase tidied with
/// optimize() after the moves, rayTest with a closest-hit callback and contactTest with a
/// sphere. It copies shapes and poses when colliders are added or moved; it exists to
/// measure the query path against. Triggers are ordinary objects (queries hit them).
class BulletBaseline {
public:
    BulletBaseline();
    ~BulletBaseline();
    BulletBaseline(const BulletBaseline&) = delete;
    BulletBaseline& operator=(const BulletBaseline&) = delete;

    /// Copies the collider's shape, pose and layer as its fields say now; false (and nothing
    /// added) when its values are unusable.
    bool Add(Collider& collider);
    /// Re-reads the pose of every collider added (as after a physics step).
    void Move();
    /// Refreshes the broadphase bounds and rebuilds its trees top-down.
    void Tidy();

    /// Nearest hit within `maxDistance` on the layers of `layerMask`, or false and an empty
    /// record.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 int32_t layerMask, RaycastHit& hit);
    /// Colliders on the layers of `layerMask` touching the sphere, appended to `out` once
    /// each; returns how many.
    int32_t OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                          std::vector<Collider*>& out);

    size_t Count() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform

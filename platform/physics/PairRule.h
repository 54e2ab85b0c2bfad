#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <utility>

#include "platform/physics/ProxyOwner.h"

namespace platform::physics {

/// Whether two world objects take part in contacts at all: trigger pairs need a body on at
/// least one side (kinematic counts), solid pairs a non-kinematic body; the parts of one
/// body never touch each other.
bool PairWanted(const ProxyOwner& a, const ProxyOwner& b);

struct ColliderBackend;

/// The collider behind a Bullet object: the standalone collider, or the body's compound
/// child `childIndex` (as Bullet reports it in contacts and ray hits).
ColliderBackend* ColliderAt(const btCollisionObject* object, int childIndex);

/// Broadphase side of PairWanted, and the cap on the pairs a world keeps (kMaxPairs).
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
    /// The pair cache the cap counts.
    void Watch(btOverlappingPairCache* pairs) { pairs_ = pairs; }
    /// True once a new pair was refused for the cap; cleared by the caller.
    bool TakeCapped() { return std::exchange(capped_, false); }

private:
    btOverlappingPairCache* pairs_ = nullptr;
    mutable bool capped_ = false;
};

/// Narrowphase side: applies PairWanted every step (so pairs of a body turned kinematic go
/// quiet) and, unlike Bullet's own, stays silent about pairs of static and kinematic objects
/// (kinematic bodies do meet static triggers here).
class PairDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

}  // namespace platform::physics

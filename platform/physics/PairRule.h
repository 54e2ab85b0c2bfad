#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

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

/// Which layers meet in contacts: bit b of row a says whether layers a and b do. Starts
/// from the project's matrix (LayerMask::DefaultCollides); symmetric.
class LayerMatrix {
public:
    LayerMatrix();
    bool Collide(int32_t a, int32_t b) const { return (rows_[size_t(a)] >> b) & 1u; }
    void Set(int32_t a, int32_t b, bool collide);
    /// Whether any layer of group `a` meets any layer of group `b` (groups: layer bit sets,
    /// as Bullet's filter groups hold them). Rejecting here keeps ignored pairs out of the
    /// pair cache, so a dense crowd costs its tree walk and nothing more.
    bool GroupsCollide(uint32_t a, uint32_t b) const {
        for (; a != 0; a &= a - 1) {
            if (rows_[size_t(__builtin_ctz(a))] & b) return true;
        }
        return false;
    }

private:
    std::array<uint32_t, 32> rows_{};
};

/// Broadphase side of PairWanted, after the layer matrix, and the cap on the pairs a world
/// keeps (kMaxPairs).
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
    LayerMatrix layers;
    /// The pair cache the cap counts.
    void Watch(btOverlappingPairCache* pairs) { pairs_ = pairs; }
    /// True once a new pair was refused for the cap; cleared by the caller.
    bool TakeCapped() { return std::exchange(capped_, false); }

private:
    btOverlappingPairCache* pairs_ = nullptr;
    mutable bool capped_ = false;
};

/// Two colliders found overlapping by the overlap-only path.
struct OverlapPair {
    ColliderBackend* a = nullptr;
    ColliderBackend* b = nullptr;
};

/// Narrowphase side: applies PairWanted every step (so pairs of a body turned kinematic go
/// quiet) and, unlike Bullet's own, stays silent about pairs of static and kinematic objects
/// (kinematic bodies do meet static triggers here).
///
/// Trigger pairs of boxes, spheres and capsules only need to know whether they overlap, so
/// they skip Bullet's contact algorithms and manifolds: an exact shape test per pair of
/// colliders fills `overlaps` instead. Pairs with a mesh go through Bullet as before.
class PairDispatcher final : public btCollisionDispatcher {
public:
    explicit PairDispatcher(btCollisionConfiguration* config);
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
    /// The matrix of the world's filter, so pairs of layers turned off go quiet.
    const LayerMatrix* layers = nullptr;
    /// Overlapping trigger pairs found by the last pass over the pairs (PairWanted and the
    /// layer matrix already applied); the owner clears it before each step.
    std::vector<OverlapPair> overlaps;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void Overlaps(const ProxyOwner& a, const ProxyOwner& b);
};

}  // namespace platform::physics

#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::physics {

class LayerMatrix;

/// A broadphase that files its objects in one bounds tree per filter group (a set of layer
/// bits) and walks a moved object only against the trees of groups its own group meets in
/// the layer matrix. A packed crowd on a layer that ignores itself then costs its pairs with
/// everything else, not a walk over its own members that the matrix would throw away.
///
/// Otherwise it keeps the dynamic tree broadphase's rules: bounds are padded and stretched
/// ahead along the motion (velocity prediction), an object is walked only when its bounds
/// leave the padded ones, pairs found are offered to the pair cache's filter, and pairs whose
/// bounds no longer meet are dropped a share at a time each step.
class LayeredBroadphase final : public btBroadphaseInterface {
public:
    LayeredBroadphase();
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    /// Which groups meet; null walks every tree (the pair filter still decides).
    const LayerMatrix* layers = nullptr;
    /// How far ahead a moving object's bounds reach, in half sizes.
    void setVelocityPrediction(btScalar prediction) { prediction_ = prediction; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    /// Number of trees (groups seen so far), for tests.
    size_t TreeCount() const { return parts_.size(); }

    struct Proxy;

private:
    struct Part {
        int32_t group = 0;
        btDbvt tree;
    };

    Part& PartFor(int32_t group);
    bool Meet(int32_t a, int32_t b) const;
    void Walk(Proxy& proxy);

    std::unique_ptr<btHashedOverlappingPairCache> pairs_;
    std::vector<std::unique_ptr<Part>> parts_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    btScalar prediction_ = 0;
    int uid_ = 0;
    int cursor_ = 0;
    int newPairs_ = 1;
    bool moved_ = false;
};

}  // namespace platform::physics

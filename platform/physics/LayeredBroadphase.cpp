/*
 * Finds pairs of objects whose bounds overlap, using one Bullet bounds tree per filter group.
 * createProxy and setAabb keep an object's leaf up to date and, when needed, call Walk, which
 * offers the overlaps it finds to the pair cache at once. calculateOverlappingPairs therefore
 * searches for nothing new: it tunes the trees and removes pairs that have parted, guided by
 * moved_ and newPairs_, which the other calls set. Ray and box queries go through every tree that
 * is not empty, whatever the layer matrix says.
 */
#include "platform/physics/LayeredBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/PairRule.h"

namespace platform::physics {

// The proxy knows its leaf and tree, and the leaf's data pointer leads back to the proxy. Whoever
// moves it to another tree has to update both fields.
struct LayeredBroadphase::Proxy final : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    btDbvtNode* leaf = nullptr;
    Part* part = nullptr;
};

namespace {

using Proxy = LayeredBroadphase::Proxy;

// The cast holds because createProxy makes every proxy of this broadphase as a Proxy.
Proxy& Of(btBroadphaseProxy* p) {
    return *static_cast<Proxy*>(p);
}

// Offers each pair the walk finds to the pair cache (whose filter decides).
struct PairFinder final : btDbvt::ICollide {
    btOverlappingPairCache* pairs = nullptr;
    int found = 0;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        // A walk through the object's own tree also meets its own leaf.
        if (a == b) return;
        pairs->addOverlappingPair(static_cast<Proxy*>(a->data), static_cast<Proxy*>(b->data));
        // Counts pairs offered, including those the cache already had or its filter turned down.
        ++found;
    }
};

struct RayVisitor final : btDbvt::ICollide {
    explicit RayVisitor(btBroadphaseRayCallback& c) : callback(c) {}
    btBroadphaseRayCallback& callback;
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<Proxy*>(leaf->data));
    }
};

struct BoxVisitor final : btDbvt::ICollide {
    explicit BoxVisitor(btBroadphaseAabbCallback& c) : callback(c) {}
    btBroadphaseAabbCallback& callback;
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<Proxy*>(leaf->data));
    }
};

// Share of the pairs checked for parting each step, in percent.
constexpr int kCleanupPercent = 10;

}  // namespace

LayeredBroadphase::LayeredBroadphase() : pairs_(std::make_unique<btHashedOverlappingPairCache>()) {
    rayStack_.reserve(128);
}

LayeredBroadphase::~LayeredBroadphase() = default;

// Returns the group's tree, making it on first use. Proxies point at their Part, so each is
// allocated on its own and keeps its address when the vector grows. A Part stays once its last
// object leaves, which is why the loops elsewhere test for empty trees.
LayeredBroadphase::Part& LayeredBroadphase::PartFor(int32_t group) {
    for (auto& p : parts_) {
        if (p->group == group) return *p;
    }
    parts_.push_back(std::make_unique<Part>());
    parts_.back()->group = group;
    return *parts_.back();
}

bool LayeredBroadphase::Meet(int32_t a, int32_t b) const {
    return !layers || layers->GroupsCollide(uint32_t(a), uint32_t(b));
}

void LayeredBroadphase::Walk(Proxy& proxy) {
    // Lets the next calculateOverlappingPairs look for parted pairs.
    moved_ = true;
    PairFinder finder;
    finder.pairs = pairs_.get();
    const int32_t group = proxy.part->group;
    for (auto& p : parts_) {
        if (p->tree.empty() || !Meet(group, p->group)) continue;
        p->tree.collideTTpersistentStack(p->tree.m_root, proxy.leaf, finder);
    }
    newPairs_ += finder.found;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
    auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    // The pair cache tells proxies apart by this id, so it must be set before Walk adds pairs.
    proxy->m_uniqueId = ++uid_;
    proxy->part = &PartFor(collisionFilterGroup);
    proxy->leaf = proxy->part->tree.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    Walk(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    Proxy& proxy = Of(absproxy);
    proxy.part->tree.remove(proxy.leaf);
    // The cache holds pointers to the proxy, so its pairs have to go before the proxy is deleted.
    pairs_->removeOverlappingPairsContainingProxy(&proxy, dispatcher);
    delete &proxy;
    moved_ = true;
}

// Chooses between three cases: a changed group moves the leaf to another tree, a box that still
// meets the leaf's bounds is ordinary motion, and anything else is a jump. Ordinary motion leads
// to a walk only when the box has left the padded bounds; the other two always do.
void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    Proxy& proxy = Of(absproxy);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool walk = false;
    if (proxy.part->group != proxy.m_collisionFilterGroup) {
        // The owner changed the filter group in place: file it with its new group.
        proxy.part->tree.remove(proxy.leaf);
        proxy.part = &PartFor(proxy.m_collisionFilterGroup);
        proxy.leaf = proxy.part->tree.insert(aabb, &proxy);
        walk = true;
    } else if (Intersect(proxy.leaf->volume, aabb)) {
        // Moving: padded, and stretched ahead the way it went.
        const btVector3 delta = aabbMin - proxy.m_aabbMin;
        // The reach depends on the object's size and the direction of motion, not on its speed. A
        // box 4 wide with a prediction of 0.5 reaches 4 / 2 * 0.5 = 1 further, toward negative x
        // if it moved that way.
        btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * prediction_);
        if (delta[0] < 0) velocity[0] = -velocity[0];
        if (delta[1] < 0) velocity[1] = -velocity[1];
        if (delta[2] < 0) velocity[2] = -velocity[2];
        // Returns false and leaves the tree alone while the leaf's padded bounds still contain the
        // box.
        walk = proxy.part->tree.update(proxy.leaf, aabb, velocity, gDbvtMargin);
    } else {
        // Teleported.
        proxy.part->tree.update(proxy.leaf, aabb);
        walk = true;
    }
    // The exact box is stored, not the padded one; the next call measures its motion against it.
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    if (walk) Walk(proxy);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                                btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    // The traversal stack is a member reused by each call, so two ray tests on one broadphase must
    // not run at the same time.
    RayVisitor visitor(rayCallback);
    for (auto& p : parts_) {
        if (p->tree.empty()) continue;
        p->tree.rayTestInternal(p->tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax,
                                rayStack_, visitor);
    }
}

// Leaves are compared by their padded bounds, so the callback may receive objects whose exact box
// lies just outside the query.
void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    BoxVisitor visitor(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& p : parts_) {
        if (!p->tree.empty()) p->tree.collideTV(p->tree.m_root, bounds, visitor);
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (auto& p : parts_) {
        if (!p->tree.empty()) p->tree.optimizeIncremental(1);
    }
    if (moved_) {
        // Pairs whose padded bounds parted, a share at a time (all the new ones' worth).
        btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
        if (pairs.size() > 0) {
            // Checks a tenth of the pairs, or as many as were just offered if that is more. With
            // 200 pairs, 1 offer gives 20 checks and 35 offers give 35. With 5 pairs the tenth
            // rounds down to 0, and newPairs_, which is at least 1, keeps one check going.
            int n = btMin(pairs.size(), btMax(newPairs_, (pairs.size() * kCleanupPercent) / 100));
            for (int i = 0; i < n; ++i) {
                btBroadphasePair& pair = pairs[(cursor_ + i) % pairs.size()];
                Proxy& a = Of(pair.m_pProxy0);
                Proxy& b = Of(pair.m_pProxy1);
                if (!Intersect(a.leaf->volume, b.leaf->volume)) {
                    pairs_->removeOverlappingPair(&a, &b, dispatcher);
                    // The cache moves its last pair into the gap, so i steps back rather than pass
                    // over it. Lowering n keeps the total number of checks the same and, as n
                    // started no higher than the pair count, ends the loop before the modulo could
                    // divide by zero.
                    --n;
                    --i;
                }
            }
            // The next cleanup goes on where this one stopped, so every part of the list gets its
            // turn.
            cursor_ = pairs.size() > 0 ? (cursor_ + n) % pairs.size() : 0;
        }
    }
    newPairs_ = 1;
    moved_ = false;
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    aabbMin.setValue(0, 0, 0);
    aabbMax.setValue(0, 0, 0);
    for (const auto& p : parts_) {
        if (p->tree.empty()) continue;
        const btDbvtVolume& v = p->tree.m_root->volume;
        if (any) {
            aabbMin.setMin(v.Mins());
            aabbMax.setMax(v.Maxs());
        } else {
            // The first tree replaces the zero box instead of growing it; otherwise bounds of 5 to
            // 8 would come out as 0 to 8. With no objects at all the zero box is the answer.
            aabbMin = v.Mins();
            aabbMax = v.Maxs();
            any = true;
        }
    }
}

}  // namespace platform::physics

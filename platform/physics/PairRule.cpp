/*
 * Decides which pairs of collision objects Bullet works on, and finds simple trigger overlaps
 * without its contact algorithms. PairFilter tests layers, PairWanted and the pair cap when the
 * broadphase asks; PairDispatcher repeats the first two in the narrowphase, because bodies and
 * layers can change while a pair stays cached. NearCallback sends trigger pairs without a mesh to
 * Overlaps, which appends to a list, and the rest to Bullet's default callback. An object whose
 * user pointer holds no ProxyOwner takes part in no pair.
 */
#include "platform/physics/PairRule.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <span>

#include "platform/physics/BodyBackend.h"
#include "platform/physics/ColliderBackend.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/ShapeTests.h"

namespace platform::physics {
namespace {

const ProxyOwner* OwnerOf(const btCollisionObject* o) {
    return static_cast<const ProxyOwner*>(o->getUserPointer());
}

// A standalone trigger that is no mesh; a body's compound holds only boxes, spheres and
// capsules, and a trigger never joins one.
bool OverlapOnly(const ProxyOwner& a, const ProxyOwner& b) {
    const ColliderBackend* ca = a.collider;
    const ColliderBackend* cb = b.collider;
    if (!(ca && ca->isTrigger) && !(cb && cb->isTrigger)) return false;
    return !(ca && ca->shape.kind == ShapeKind::Mesh) && !(cb && cb->shape.kind == ShapeKind::Mesh);
}

// The colliders an object stands for: itself, or its body's compound children.
std::span<ColliderBackend* const> PartsOf(const ProxyOwner& o, ColliderBackend* const& single) {
    // The span points at `single` itself, so the caller's variable must outlive it; Overlaps keeps
    // named copies for that.
    if (o.collider) return {&single, 1};
    if (o.body) return o.body->children;
    return {};
}

bool BoundsMeet(const WorldShape& a, const WorldShape& b) {
    // The comparisons are inclusive, so bounds that only share a face still reach the exact shape
    // test.
    return a.aabbMin.x() <= b.aabbMax.x() && b.aabbMin.x() <= a.aabbMax.x() &&
           a.aabbMin.y() <= b.aabbMax.y() && b.aabbMin.y() <= a.aabbMax.y() &&
           a.aabbMin.z() <= b.aabbMax.z() && b.aabbMin.z() <= a.aabbMax.z();
}

}  // namespace

bool PairWanted(const ProxyOwner& a, const ProxyOwner& b) {
    // Without the null check two objects that have no body would compare equal and be refused
    // here, even where actsAsBody lets a trigger pair through.
    if (a.body && a.body == b.body) return false;
    // A body with no solid collider of its own has nothing to touch with.
    if (!a.collider && a.body && a.body->children.empty()) return false;
    if (!b.collider && b.body && b.body->children.empty()) return false;
    const bool triggerA = a.collider && a.collider->isTrigger;
    const bool triggerB = b.collider && b.collider->isTrigger;
    if (triggerA || triggerB) {
        const bool bodyA = a.body || (a.collider && a.collider->actsAsBody);
        const bool bodyB = b.body || (b.collider && b.collider->actsAsBody);
        return bodyA || bodyB;
    }
    // Solid pairs are stricter than trigger pairs: a kinematic body meets a static trigger above,
    // but against a static solid it ends here with false.
    return (a.body && a.body->Dynamic()) || (b.body && b.body->Dynamic());
}

LayerMatrix::LayerMatrix() {
    for (int32_t a = 0; a < LayerMask::kLayerCount; ++a) {
        for (int32_t b = 0; b < LayerMask::kLayerCount; ++b) {
            if (LayerMask::DefaultCollides(a, b)) rows_[size_t(a)] |= uint32_t(1) << b;
        }
    }
}

void LayerMatrix::Set(int32_t a, int32_t b, bool collide) {
    // Both rows change together to keep the matrix symmetric: Set(2, 5, false) clears bit 5 of row
    // 2 and bit 2 of row 5. Layers must lie in 0..31, for the shift as well as the row index.
    const uint32_t bitB = uint32_t(1) << b, bitA = uint32_t(1) << a;
    rows_[size_t(a)] = collide ? rows_[size_t(a)] | bitB : rows_[size_t(a)] & ~bitB;
    rows_[size_t(b)] = collide ? rows_[size_t(b)] | bitA : rows_[size_t(b)] & ~bitA;
}

ColliderBackend* ColliderAt(const btCollisionObject* object, int childIndex) {
    const ProxyOwner* o = OwnerOf(object);
    if (!o) return nullptr;
    if (o->collider) return o->collider;
    if (!o->body) return nullptr;
    const auto& children = o->body->children;
    if (childIndex >= 0 && size_t(childIndex) < children.size())
        return children[size_t(childIndex)];
    // An index that names no child still has one possible answer when the body has a single
    // collider; with several it is ambiguous and gives null.
    return children.size() == 1 ? children[0] : nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!layers.GroupsCollide(uint32_t(proxy0->m_collisionFilterGroup),
                              uint32_t(proxy1->m_collisionFilterGroup)))
        return false;
    const ProxyOwner* a = OwnerOf(o0);
    const ProxyOwner* b = OwnerOf(o1);
    if (!a || !b || !PairWanted(*a, *b)) return false;
    // Asked for known pairs too; at the cap only those are kept.
    if (pairs_ && pairs_->getNumOverlappingPairs() >= kMaxPairs &&
        !pairs_->findPair(proxy0, proxy1)) {
        // Set from a const callback, hence mutable; it stays set until TakeCapped reads it.
        capped_ = true;
        return false;
    }
    return true;
}

bool PairDispatcher::needsCollision(const btCollisionObject* body0,
                                    const btCollisionObject* body1) {
    const ProxyOwner* a = OwnerOf(body0);
    const ProxyOwner* b = OwnerOf(body1);
    if (!a || !b || !PairWanted(*a, *b)) return false;
    // The groups live on the broadphase proxies, so the layer test is skipped for an object that
    // has none.
    if (layers && body0->getBroadphaseHandle() && body1->getBroadphaseHandle() &&
        !layers->GroupsCollide(uint32_t(body0->getBroadphaseHandle()->m_collisionFilterGroup),
                               uint32_t(body1->getBroadphaseHandle()->m_collisionFilterGroup)))
        return false;
    // Two sleeping bodies keep their manifolds as they were.
    if (!body0->isActive() && !body1->isActive()) return false;
    // Each object keeps its own list of objects to ignore, so both sides are asked.
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&PairDispatcher::NearCallback);
    overlaps.reserve(64);
}

void PairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
    // Bullet takes a plain function pointer with no context; the dispatcher it passes is the one
    // that installed the callback in its constructor, so the cast leads back to `overlaps`.
    auto& self = static_cast<PairDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ProxyOwner* a = OwnerOf(o0);
    const ProxyOwner* b = OwnerOf(o1);
    if (!a || !b || !OverlapOnly(*a, *b)) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // An algorithm left from before the pair became overlap-only would keep a stale manifold.
    if (pair.m_algorithm) {
        // The algorithm sits in memory the dispatcher manages, so it is destroyed in place and
        // then handed back instead of deleted.
        pair.m_algorithm->~btCollisionAlgorithm();
        self.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    // The sleeping rule of needsCollision never applies here: a standalone trigger is either
    // static (never put to sleep) or rides a body and never sleeps.
    if (!self.needsCollision(o0, o1)) return;
    self.Overlaps(*a, *b);
}

void PairDispatcher::Overlaps(const ProxyOwner& a, const ProxyOwner& b) {
    ColliderBackend* const singleA = a.collider;
    ColliderBackend* const singleB = b.collider;
    for (ColliderBackend* ca : PartsOf(a, singleA)) {
        for (ColliderBackend* cb : PartsOf(b, singleB)) {
            if (ca == cb || !ca->valid || !cb->valid) continue;
            if (!PairWanted(ca->proxy, cb->proxy)) continue;
            // The test on whole objects used group bit sets, which can span several layers. If a
            // body has children on layers 3 and 5 and only 5 meets the trigger, the pair gets this
            // far and the child on 3 is skipped here.
            if (layers && !layers->Collide(ca->layer, cb->layer)) continue;
            // The cheap bounds test comes first and spares distant children the exact one.
            if (!BoundsMeet(ca->shape, cb->shape) || !ShapesTouch(ca->shape, cb->shape)) continue;
            overlaps.push_back({ca, cb});
        }
    }
}

}  // namespace platform::physics

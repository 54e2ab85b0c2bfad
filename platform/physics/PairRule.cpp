#include "platform/physics/PairRule.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/BodyBackend.h"
#include "platform/physics/ColliderBackend.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsLimits.h"

namespace platform::physics {
namespace {

const ProxyOwner* OwnerOf(const btCollisionObject* o) {
    return static_cast<const ProxyOwner*>(o->getUserPointer());
}

}  // namespace

bool PairWanted(const ProxyOwner& a, const ProxyOwner& b) {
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
    if (layers && body0->getBroadphaseHandle() && body1->getBroadphaseHandle() &&
        !layers->GroupsCollide(uint32_t(body0->getBroadphaseHandle()->m_collisionFilterGroup),
                               uint32_t(body1->getBroadphaseHandle()->m_collisionFilterGroup)))
        return false;
    // Two sleeping bodies keep their manifolds as they were.
    if (!body0->isActive() && !body1->isActive()) return false;
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

}  // namespace platform::physics

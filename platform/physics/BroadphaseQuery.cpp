/*
 * Answers ray and sphere queries by walking Bullet's broadphase trees depth first, dropping each
 * node whose bounds the query misses. A leaf leads through its collision object to a ProxyOwner,
 * which names either one collider or a body whose children are tested one by one. Each candidate
 * passes the layer and trigger filter, then its own bounds, then the exact shape test. Both
 * queries use `stack_` as their work list, so a sink must not start another query on the same
 * object.
 */
#include "platform/physics/BroadphaseQuery.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BodyBackend.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBackend.h"
#include "platform/physics/Layers.h"
#include "platform/physics/ShapeTests.h"

namespace platform::physics {
namespace {

// The casts hold only if each object in the trees carries a ProxyOwner, or null, as its user
// pointer; callers skip a null.
const ProxyOwner* OwnerOfLeaf(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<const ProxyOwner*>(object->getUserPointer());
}

// The layer is read live so a layer change counts at once.
bool Selected(const ColliderBackend& c, int32_t mask, bool hitTriggers) {
    // Validity comes first, so the owner's layer is not read for a collider that is out of the
    // world.
    if (!c.valid || (c.isTrigger && !hitTriggers)) return false;
    return LayerMask::Contains(mask, c.owner->Owner().Layer());
}

// Slab test of the segment origin + t * dir, t in [0, maxT], against a node's box.
bool RayTouchesBox(const btVector3& o, const btVector3& dir, const btVector3& inv, btScalar maxT,
                   const btVector3& mn, const btVector3& mx) {
    // t0..t1 is the stretch of the segment inside the slabs seen so far. With origin x 0, dir x 1
    // and a box from x 2 to 4, maxT 10 leaves 2..4, while maxT 1 gives t0 = 2 > t1 = 1, a miss.
    btScalar t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its planes, so it is inside for the whole
        // length or not at all.
        if (dir[i] == 0) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        btScalar a = (mn[i] - o[i]) * inv[i], b = (mx[i] - o[i]) * inv[i];
        // A negative direction meets the upper plane first.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Closed comparisons: boxes that only share a face still count as touching.
bool BoxesTouch(const btVector3& amn, const btVector3& amx, const btVector3& bmn,
                const btVector3& bmx) {
    return amn.x() <= bmx.x() && amx.x() >= bmn.x() && amn.y() <= bmx.y() && amx.y() >= bmn.y() &&
           amn.z() <= bmx.z() && amx.z() >= bmn.z();
}

}  // namespace

BroadphaseQuery::BroadphaseQuery() {
    stack_.reserve(128);
}

bool BroadphaseQuery::Ray(const btDbvtBroadphase& broadphase, const btVector3& origin,
                          const btVector3& dir, btScalar maxT, int32_t mask, bool hitTriggers,
                          RayResult& out) {
    out = RayResult{};
    btVector3 inv;
    // The zero stands in for an infinite inverse and is not used, as RayTouchesBox handles a zero
    // component before it multiplies.
    for (int i = 0; i < 3; ++i)
        inv[i] = dir[i] != 0 ? btScalar(1) / dir[i] : btScalar(0);
    // Shrinks with each hit and bounds all later tests. After a hit at t = 7, a box entered at t =
    // 9 is rejected because 9 > 7.
    btScalar best = maxT;
    auto consider = [&](ColliderBackend& c) {
        if (!Selected(c, mask, hitTriggers)) return;
        // Cheap reject on the exact bounds before the shape test.
        if (!RayTouchesBox(origin, dir, inv, best, c.shape.aabbMin, c.shape.aabbMax)) return;
        btScalar t;
        btVector3 n;
        if (RayHitsShape(c.shape, origin, dir, best, t, n)) {
            best = t;
            out.collider = &c;
            out.t = t;
            out.normal = n;
        }
    };
    // Bullet keeps moving and settled proxies in two separate trees, so both must be walked; an
    // empty tree has a null root.
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack_.clear();
        stack_.push_back(tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            // Tested when popped rather than when pushed, so a hit found in between can still
            // prune this node.
            if (!RayTouchesBox(origin, dir, inv, best, node->volume.Mins(), node->volume.Maxs()))
                continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
                continue;
            }
            const ProxyOwner* owner = OwnerOfLeaf(node);
            if (!owner) continue;
            if (owner->collider) {
                consider(*owner->collider);
            } else if (owner->body) {
                for (ColliderBackend* c : owner->body->children)
                    consider(*c);
            }
        }
    }
    return out.collider != nullptr;
}

void BroadphaseQuery::Sphere(const btDbvtBroadphase& broadphase, const btVector3& center,
                             btScalar radius, int32_t mask, bool hitTriggers, Sink sink,
                             void* context) {
    // The cube around the sphere is the cheap test for both nodes and colliders.
    const btVector3 r(radius, radius, radius);
    const btVector3 mn = center - r, mx = center + r;
    bool more = true;
    auto consider = [&](ColliderBackend& c) {
        // `more` is checked here as well because the loop over a body's children keeps calling
        // after the sink has asked to stop.
        if (!more || !Selected(c, mask, hitTriggers)) return;
        if (!BoxesTouch(mn, mx, c.shape.aabbMin, c.shape.aabbMax)) return;
        if (SphereTouchesShape(c.shape, center, radius)) more = sink(context, c);
    };
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root || !more) continue;
        stack_.clear();
        stack_.push_back(tree.m_root);
        while (!stack_.empty() && more) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (!BoxesTouch(mn, mx, node->volume.Mins(), node->volume.Maxs())) continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
                continue;
            }
            const ProxyOwner* owner = OwnerOfLeaf(node);
            if (!owner) continue;
            if (owner->collider) {
                consider(*owner->collider);
            } else if (owner->body) {
                for (ColliderBackend* c : owner->body->children)
                    consider(*c);
            }
        }
    }
}

}  // namespace platform::physics

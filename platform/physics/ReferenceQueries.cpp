/*
 * Puts ray and sphere questions to the Bullet world through its own callbacks, and judges whether
 * a second answer to the same question is close enough. Both callbacks turn Bullet's object and
 * child index into a Collider through the world, then apply one shared filter for layer and
 * trigger flag. The comparisons start with cheap checks on the two answers and ask the world again
 * only when those fail. They therefore need a world that has not changed since the answers were
 * taken, because a moved collider would be measured in its new place.
 */
#include "platform/physics/ReferenceQueries.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// Compound bodies carry the layer bits of all their colliders; the child actually hit is
// checked again here.
bool Wanted(const Collider* c, int32_t mask, bool hitTriggers) {
    // The null test comes first, so the callbacks can pass on whatever the world's lookup
    // returned.
    return c && (hitTriggers || !c->isTrigger) && LayerMask::Contains(mask, c->Owner().Layer());
}

// Bullet offers hits to this callback one at a time and the base class keeps the nearest fraction,
// point and normal. The collider is stored beside them, so it must change only together with an
// accepted hit.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(PhysicsWorld& w, const btVector3& from, const btVector3& to, int32_t mask,
               bool triggers, ReferenceQueries::Caster caster)
        : ClosestRayResultCallback(from, to), world(w), layers(mask), hitTriggers(triggers) {
        // With every group bit set, the choice of objects rests on the layer mask against the
        // object's own group bits.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = mask;
        if (caster == ReferenceQueries::Caster::Gjk)
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index in m_triangleIndex. Without shape info
        // there is no child to name, and -1 is passed.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_collisionObject, child);
        // Handing back the unchanged fraction leaves the ray at its current length, so a refused
        // trigger or layer does not hide a collider behind it.
        if (!Wanted(c, layers, hitTriggers)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    PhysicsWorld& world;
    int32_t layers;
    bool hitTriggers;
    Collider* collider = nullptr;
};

// Collects colliders straight into the caller's vector, which must outlive the callback and may
// already hold entries.
struct Touching : btCollisionWorld::ContactResultCallback {
    Touching(PhysicsWorld& w, const btCollisionObject* s, int32_t mask, bool triggers,
             std::vector<Collider*>& o)
        : world(w), self(s), layers(mask), hitTriggers(triggers), out(o) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = mask;
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // contactTest also reports near misses (positive distances); only touching counts.
        if (p.getDistance() > 0) return 0;
        // The probe can arrive as either of the two objects, so the collider and its child index
        // are both taken from the side that is not the probe.
        const bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = firstIsSelf ? w1 : w0;
        Collider* c = world.ColliderOf(other->getCollisionObject(), firstIsSelf ? i1 : i0);
        // One collider can yield several contact points, hence the search for duplicates. It
        // begins at `start`, so a collider listed by an earlier call is still added by this one.
        if (Wanted(c, layers, hitTriggers) &&
            std::find(out.begin() + start, out.end(), c) == out.end())
            out.push_back(c);
        return 0;
    }
    PhysicsWorld& world;
    const btCollisionObject* self;
    int32_t layers;
    bool hitTriggers;
    std::vector<Collider*>& out;
    // Members are initialised in declaration order, so this has to stay below `out`, whose size it
    // reads.
    std::ptrdiff_t start = std::ptrdiff_t(out.size());
};

}  // namespace

bool ReferenceQueries::Raycast(PhysicsWorld& world, const Vector3& origin, const Vector3& direction,
                               float maxDistance, int32_t layerMask, RaycastHit& hit,
                               Caster caster) {
    // Clearing first means that a false return leaves an empty record, even when the caller reuses
    // one from an earlier cast.
    hit = RaycastHit{};
    const btVector3 from = physics::ToBt(origin);
    const btVector3 to = from + physics::ToBt(direction.Normalized()) * maxDistance;
    ClosestHit cb(world, from, to, layerMask, world.QueriesHitTriggers(), caster);
    world.BulletWorld().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    // The fraction runs over a segment of length maxDistance, so 0.25 on a 40 unit cast gives a
    // distance of 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = physics::FromBt(cb.m_hitPointWorld);
    hit.normal = physics::FromBt(cb.m_hitNormalWorld.normalized());
    hit.collider = cb.collider;
    return true;
}

int32_t ReferenceQueries::OverlapSphere(PhysicsWorld& world, const Vector3& center, float radius,
                                        int32_t layerMask, std::vector<Collider*>& out) {
    // Shape and probe live on the stack for this one call and are not added to the world.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::ToBt(center)));
    const size_t before = out.size();
    Touching cb(world, &probe, layerMask, world.QueriesHitTriggers(), out);
    world.BulletWorld().contactTest(&probe, cb);
    return int32_t(out.size() - before);
}

namespace {

// Two empty records agree, and an empty one never agrees with a hit. The slope is taken from the
// normal of `a`, so swapping the arguments can change the result.
bool Agrees(const RaycastHit& a, const RaycastHit& b, const Vector3& dir, float tolerance) {
    if (!a.collider || !b.collider) return !a.collider && !b.collider;
    // A gap measured square to the surface grows along a slanted ray by one over the cosine. At a
    // cosine of 0.5 the tolerance 0.011 becomes 0.022; the floor of 0.02 caps it at 0.55.
    const float cosine = std::max(std::fabs(Vector3::Dot(a.normal, dir)), 0.02f);
    return a.collider == b.collider &&
           std::fabs(a.distance - b.distance) <= tolerance / cosine + 1e-4f;
}

}  // namespace

// Goes from the cheapest explanation to the dearest and returns at the first that fits. Only the
// last two steps query the world again.
ReferenceQueries::Agreement ReferenceQueries::CompareRay(
    PhysicsWorld& world, const Vector3& origin, const Vector3& direction, float maxDistance,
    int32_t layerMask, const RaycastHit& fast, const RaycastHit& plain, Caster plainCaster) {
    const Vector3 dir = direction.Normalized();
    if (!fast.collider && !plain.collider) return Agreement::Same;
    if (fast.collider && plain.collider && fast.collider == plain.collider &&
        std::fabs(fast.distance - plain.distance) <= 1e-4f)
        return Agreement::Same;
    if (Agrees(fast, plain, dir, kRayTolerance)) return Agreement::WithinTolerance;
    // A hit that the reference missed is excused when the ray runs within about 6 degrees of the
    // surface plane (cosine below 0.1), or starts within the stop distance.
    if (fast.collider && !plain.collider) {
        const bool grazing = std::fabs(Vector3::Dot(fast.normal, dir)) < 0.1f;
        if (grazing || fast.distance <= kRayTolerance) return Agreement::WithinTolerance;
    }
    if (plain.collider && (!fast.collider || plain.distance < fast.distance)) {
        // Bullet stopped at a surface our exact test found the ray to pass: its point must
        // lie within the cast's stop distance of that collider (twice that when grazing).
        const bool grazing = std::fabs(Vector3::Dot(plain.normal, dir)) < 0.1f;
        for (Collider* c :
             world.OverlapSphere(plain.point, kRayTolerance * (grazing ? 2 : 1), layerMask))
            if (c == plain.collider.Get()) return Agreement::WithinTolerance;
    }
    // Last resort: cast again with the algorithm that `plain` did not use. The return value can be
    // ignored because a miss leaves `other` empty, which Agrees handles.
    RaycastHit other;
    Raycast(world, origin, direction, maxDistance, layerMask, other,
            plainCaster == Caster::SubSimplex ? Caster::Gjk : Caster::SubSimplex);
    return Agrees(fast, other, dir, kRayTolerance) ? Agreement::WithinTolerance
                                                   : Agreement::Different;
}

// The first test compares element by element, so equal sets in a different order skip Same and end
// as WithinTolerance.
ReferenceQueries::Agreement ReferenceQueries::CompareOverlap(PhysicsWorld& world,
                                                             const Vector3& center, float radius,
                                                             int32_t layerMask,
                                                             const std::vector<Collider*>& fast,
                                                             const std::vector<Collider*>& plain) {
    if (fast == plain) return Agreement::Same;
    std::vector<Collider*> inner, outer;
    // For a radius of 0.5 the two probes have radii 0.459 and 0.541. A radius below the margin
    // would turn negative, so the inner one stops at 0.
    const auto in =
        world.OverlapSphere(center, std::max(0.0f, radius - kMarginTolerance), layerMask);
    inner.assign(in.begin(), in.end());
    const auto out = world.OverlapSphere(center, radius + kMarginTolerance, layerMask);
    outer.assign(out.begin(), out.end());
    auto has = [](const std::vector<Collider*>& v, Collider* c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    // Anything in one answer only must be a borderline case: not inside the shrunk sphere,
    // inside the grown one.
    for (Collider* c : fast)
        if (!has(plain, c) && has(inner, c)) return Agreement::Different;
    // A collider that only the reference reports is refused when even the grown sphere does not
    // reach it.
    for (Collider* c : plain)
        if (!has(fast, c) && !has(outer, c)) return Agreement::Different;
    return Agreement::WithinTolerance;
}

}  // namespace platform

/*
 * Runs ray and sphere queries through a plain Bullet collision world that holds one object per
 * collider. Add resolves a collider's shape once and stores where it sits relative to the
 * collider's transform; Move uses that offset to pose the object again. Move leaves the broadphase
 * bounds alone, so call Tidy after it and before the next query. Results come back as colliders
 * through each object's user pointer. Entries keep plain pointers to their colliders, which must
 * outlive this object or at least its last Move and query.
 */
#include "platform/physics/BulletBaseline.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshShapeData.h"
#include "platform/physics/WorldShape.h"

namespace platform {
namespace {

// Held by unique_ptr in Parts, so the address of `object` that the world keeps stays the same when
// the vector grows.
struct Entry {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    btTransform centre;  // the shape's pose relative to its object
};

// A mesh is wrapped with a scale and not copied, so its data must outlive the entry; the other
// kinds get a shape of their own.
std::unique_ptr<btCollisionShape> ShapeOf(const physics::WorldShape& s) {
    if (s.kind == ShapeKind::Mesh)
        return std::make_unique<btScaledBvhTriangleMeshShape>(s.mesh->Shape(), s.meshScale);
    auto shape = physics::ConvexShapeOf(s);
    // Boxes without a margin: Bullet's sphere-box test otherwise misses spheres that touch a
    // box near its edges, where the margin rounds it.
    if (s.kind == ShapeKind::Box) shape->setMargin(0);
    return shape;
}

// Carries no scale: that went into the shape in Add, so Move does not pick up a later change of
// scale.
btTransform PoseOf(const Transform& t) {
    return btTransform(physics::ToBt(t.Rotation()), physics::ToBt(t.Position()));
}

struct Closest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
};

// Contacts of one object arrive together, so a repeat is always the last one written.
struct Touching : btCollisionWorld::ContactResultCallback {
    Touching(const btCollisionObject* s, std::vector<Collider*>& o) : self(s), out(o) {}
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points of shapes that are near but still apart; a distance of
        // exactly 0 counts as touching.
        if (p.getDistance() > 0) return 0;
        // The probe can arrive as either of the two wrappers.
        const btCollisionObject* other =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        if (other == last) return 0;
        last = other;
        out.push_back(static_cast<Collider*>(other->getUserPointer()));
        return 0;
    }
    const btCollisionObject* self;
    const btCollisionObject* last = nullptr;
    std::vector<Collider*>& out;
};

}  // namespace

// Member order matters: the dispatcher needs `config`, and `world` needs all three members above
// it. The probe is not added to the world; contactTest takes it directly.
struct BulletBaseline::Parts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<Entry>> entries;
    btSphereShape probeShape{1};
    btCollisionObject probe;

    Parts() { probe.setCollisionShape(&probeShape); }
    ~Parts() {
        // Taken out while both the world and the entries are alive; otherwise the world's
        // destructor would reach objects already freed with `entries`.
        for (auto& e : entries)
            world.removeCollisionObject(&e->object);
    }
};

BulletBaseline::BulletBaseline() : parts_(std::make_unique<Parts>()) {}

// Defined here, where Parts is complete, as unique_ptr needs the full type to delete it.
BulletBaseline::~BulletBaseline() = default;

bool BulletBaseline::Add(Collider& collider) {
    const Transform& t = collider.Owner().GetTransform();
    physics::WorldShape shape;
    std::string error;
    if (!physics::ResolveShape(collider.Params(), t, shape, error)) return false;
    auto e = std::make_unique<Entry>();
    e->collider = &collider;
    e->shape = ShapeOf(shape);
    // With the object at x 5 and its shape centred at x 6 (no rotation), this is x 1; once the
    // object moves to x 9, Move puts the shape at x 10.
    e->centre = PoseOf(t).inverse() * shape.pose;
    e->object.setCollisionShape(e->shape.get());
    e->object.setWorldTransform(shape.pose);
    e->object.setUserPointer(&collider);
    int flags = collider.AttachedBody() ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e->object.setCollisionFlags(flags);
    // The group is the layer's bit and the mask accepts all groups. Queries pass group -1 and the
    // caller's mask, so only the layer bit decides. The layer is read just this once.
    parts_->world.addCollisionObject(&e->object, LayerMask::Bit(collider.Owner().Layer()), -1);
    parts_->entries.push_back(std::move(e));
    return true;
}

void BulletBaseline::Move() {
    for (auto& e : parts_->entries)
        e->object.setWorldTransform(PoseOf(e->collider->Owner().GetTransform()) * e->centre);
}

void BulletBaseline::Tidy() {
    // Bounds first, so that optimize() builds the trees from the new poses.
    parts_->world.updateAabbs();
    parts_->broadphase.optimize();
}

bool BulletBaseline::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int32_t layerMask, RaycastHit& hit) {
    hit = RaycastHit{};
    const btVector3 from = physics::ToBt(origin);
    // The segment is exactly maxDistance long, so the hit fraction scales straight to a distance:
    // 0.25 of 20 is 5.
    const btVector3 to = from + physics::ToBt(direction.Normalized()) * maxDistance;
    Closest cb(from, to);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    parts_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = physics::FromBt(cb.m_hitPointWorld);
    hit.normal = physics::FromBt(cb.m_hitNormalWorld.normalized());
    hit.collider = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
    return true;
}

int32_t BulletBaseline::OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                                      std::vector<Collider*>& out) {
    Parts& p = *parts_;
    p.probeShape.setUnscaledRadius(radius);
    p.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::ToBt(center)));
    // `out` may already hold colliders from earlier calls; going from 3 to 5 entries returns 2.
    const size_t before = out.size();
    Touching cb(&p.probe, out);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    p.world.contactTest(&p.probe, cb);
    return int32_t(out.size() - before);
}

size_t BulletBaseline::Count() const {
    return parts_->entries.size();
}

}  // namespace platform

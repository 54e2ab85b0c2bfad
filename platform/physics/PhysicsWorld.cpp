/*
 * Keeps a Bullet world in step with the scene's colliders and bodies, and answers ray and sphere
 * queries. A component's record hangs on its backend_ pointer and is listed by slot in colliders_
 * or bodies_. A step pulls transforms and fields into Bullet, colliders before bodies, applies the
 * gathered forces, simulates, writes the results back and then dispatches contacts. Records hold
 * the last accepted values, so a difference from the component means that code wrote to it. A
 * valid collider is either a child of its body's compound or a Bullet object of its own, and both
 * kinds enter the query index.
 */
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/RepeatedError.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Prefetch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Console.h"
#include "platform/math/ToText.h"
#include "platform/physics/BodyBackend.h"
#include "platform/physics/BulletParts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBackend.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshShapeData.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/QueryIndex.h"

namespace platform {

using physics::BodyBackend;
using physics::ColliderBackend;
using physics::FromBt;
using physics::ToBt;

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Length of a finite vector without overflow: scaled by its largest part first.
float Length(const Vector3& v) {
    const float m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    // A zero vector would otherwise be divided by zero below.
    if (m == 0.0f) return 0.0f;
    // For (3e30, 4e30, 0) m is 4e30, the scaled vector (0.75, 1, 0) has length 1.25, and the
    // result is 5e30, although 4e30 squared does not fit a float.
    return m * (v / m).Magnitude();
}

// Shortens a finite vector to the limit and keeps its direction: (300000, 0, 0) with limit 100000
// is multiplied by 1/3. A vector within the limit comes back unchanged, so WriteBack can use Same
// to see whether anything was cut.
Vector3 Capped(const Vector3& v, float limit) {
    const float length = Length(v);
    return length <= limit ? v : v * (limit / length);
}

// Exact on purpose: it detects writes to a field, and a tolerance would lose small changes made by
// code.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::string NameOf(const Component& c) {
    return c.Type().shortName + " on '" + c.Owner().Name() + "'";
}

// A transform only bumps its version when it goes from clean to changed; one written by us
// must be read back clean, or the next move by code would go unnoticed.
uint32_t CleanVersion(const Transform& t) {
    (void)t.Position();
    return t.Version();
}

// Position and rotation only. The scale has to be part of the shape itself, as meshScale is for
// meshes.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// Sets btShape for c.shape. Convex shapes and scaled meshes are owned by the record; a mesh at
// scale 1 uses the shape held by s.mesh directly, so ownedShape stays empty and btShape must not
// be freed through the record.
void BuildShape(ColliderBackend& c) {
    const physics::WorldShape& s = c.shape;
    c.ownedShape.reset();
    if (s.kind != ShapeKind::Mesh) {
        c.ownedShape = physics::ConvexShapeOf(s);
    } else if (s.meshScale != btVector3(1, 1, 1)) {
        // The wrapper applies the scale on top of the mesh's own shape, so the triangle tree is
        // not built again for each scale.
        c.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(s.mesh->Shape(), s.meshScale);
    }
    c.btShape = c.ownedShape ? c.ownedShape.get() : s.mesh->Shape();
}

// Flags for a collider that is a Bullet object of its own. One that belongs to a body, or acts as
// one, is kinematic because it is expected to move; the rest are static. Triggers report touches
// but push nothing.
int StandaloneFlags(const ColliderBackend& c) {
    int flags = (c.body || c.actsAsBody) ? btCollisionObject::CF_KINEMATIC_OBJECT
                                         : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

}  // namespace

// No motion state is given (nullptr), so poses pass only through explicit calls: TeleportBody and
// Restore set them, WriteBack reads them. The mass of 1 is a placeholder until ApplyBodySettings
// runs.
physics::BodyBackend::BodyBackend() : compound(false, 1), rigid(1.0f, nullptr, &compound) {}

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<physics::BulletParts>()),
      index_(std::make_unique<physics::QueryIndex>()),
      contacts_(std::make_unique<physics::ContactTracker>()) {
    bullet_->world.setGravity(ToBt(gravity_));
    // The tracker points at the filter's own layer table, so a change made by IgnoreLayerCollision
    // reaches both without copying.
    contacts_->layers = &bullet_->filter.layers;
    colliders_.reserve(64);
    bodies_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave through OnDisable before the engine drops its systems.
    while (!colliders_.empty())
        RemoveCollider(*colliders_.back()->owner);
    // Colliders went first, so the attached lists are empty here and RemoveBody has no collider to
    // hand to another body.
    while (!bodies_.empty())
        RemoveBody(*bodies_.back()->owner);
}

// From here on PhysicsStep returns at once. Records stay until their components are removed or the
// world is destroyed.
void PhysicsWorld::Shutdown() {
    shuttingDown_ = true;
    contacts_->Clear();
}

int32_t PhysicsWorld::PairCount() const {
    return bullet_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

// Refuses a non-finite vector and keeps the old gravity, since one bad component would spread into
// the velocity of falling bodies.
void PhysicsWorld::Gravity(const Vector3& value) {
    if (!Finite(value)) {
        Console::Error("Physics: gravity " + ToText(value) + " is not finite; kept " +
                       ToText(gravity_));
        return;
    }
    // Kept here as well because ApplyBodySettings hands it to bodies whose settings are applied
    // later.
    gravity_ = value;
    bullet_->world.setGravity(ToBt(value));
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return bullet_->world;
}

// The child index picks the collider within a compound, where several share one Bullet object. A
// null object gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    ColliderBackend* c = object ? physics::ColliderAt(object, childIndex) : nullptr;
    return c ? c->owner : nullptr;
}

// Logs once per problem: the caller's flag blocks repeats until the caller clears it, as
// SyncCollider and TeleportBody do once the object is fine again. An empty reason logs nothing and
// leaves the flag unset.
void PhysicsWorld::Report(bool& reported, const std::string& what, const std::string& why) {
    if (reported || why.empty()) return;
    reported = true;
    Console::Error(what + ": " + why + "; left out of the physics world until fixed");
}

// ---------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::AddCollider(Collider& collider) {
    // A collider that already has a record is left as it is, so a second call does no harm.
    if (collider.backend_) return;
    auto owned = std::make_unique<ColliderBackend>();
    ColliderBackend& c = *owned;
    c.owner = &collider;
    c.proxy.collider = &c;
    c.object.setUserPointer(&c.proxy);
    // The slot is the record's index in colliders_. It must stay in step with the list, because
    // RemoveCollider uses it to find the entry without a search.
    c.slot = int32_t(colliders_.size());
    // Ownership passes to the component's raw pointer; RemoveCollider deletes the record.
    collider.backend_ = owned.release();
    colliders_.push_back(&c);
    // The body has to be known before the sync below, since Place uses it to choose between the
    // compound and a separate object.
    c.body = FindBody(collider.Owner());
    c.proxy.body = c.body;
    if (c.body) c.body->attached.push_back(&c);
    // Forced, because a new record's default values could happen to equal the collider's and the
    // sync would then return early.
    SyncCollider(c, true);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderBackend* c = collider.backend_;
    if (!c) return;
    // Must come while c->body is still set: Unplace rebuilds that body's compound so that it no
    // longer points at this collider's shape.
    Unplace(*c);
    if (c->body) std::erase(c->body->attached, c);
    // The last entry fills the gap. With five colliders, removing slot 1 moves the one from slot 4
    // there and sets its slot to 1. Removing the last entry just writes it onto itself before the
    // pop.
    const auto slot = size_t(c->slot);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot = int32_t(slot);
    colliders_.pop_back();
    collider.backend_ = nullptr;
    delete c;
}

// Finds the nearest enabled body, starting at the object itself and walking up its parents. Bodies
// without a record are passed over, which RemoveBody relies on to keep a leaving body from being
// found again.
physics::BodyBackend* PhysicsWorld::FindBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* body = dynamic_cast<PhysicsBody*>(&o->ComponentAt(i));
            if (body && body->backend_ && body->IsActiveAndEnabled()) return body->backend_;
        }
    }
    return nullptr;
}

// Compares the collider with the values stored at its last sync and returns early if nothing
// changed. Otherwise it stores the new values, resolves the world shape and places it, or takes
// the collider out when no valid shape results.
void PhysicsWorld::SyncCollider(ColliderBackend& c, bool force) {
    Collider& collider = *c.owner;
    const Transform& t = collider.GetTransform();
    const uint32_t version = t.Version();
    const ShapeParams params = collider.Params();
    const bool trigger = collider.isTrigger;
    const bool actsAsBody = collider.ActsAsBody();
    const int32_t layer = collider.Owner().Layer();
    // Whichever way this goes, c.version is the transform's version from here on.
    c.syncPass = syncing_ ? syncPass_ : 0;
    if (!force && version == c.version && params.SameAs(c.params) && trigger == c.isTrigger &&
        layer == c.layer && c.valid)
        return;
    // An invalid collider is looked at again only when something changed.
    if (!force && !c.valid && version == c.version && params.SameAs(c.params) &&
        trigger == c.isTrigger && layer == c.layer)
        return;
    // Has to be worked out before the stored values are overwritten below. Both settings affect
    // the flags of a standalone object.
    const bool rulesChanged = trigger != c.isTrigger || actsAsBody != c.actsAsBody;
    c.version = version;
    c.params = params;
    c.layer = layer;
    c.isTrigger = trigger;
    c.actsAsBody = actsAsBody;

    physics::WorldShape shape;
    std::string why;
    // The new parameters are already stored at this point, so a collider that fails here is not
    // resolved again on later passes until one of them changes.
    if (!physics::ResolveShape(params, t, shape, why)) {
        Unplace(c);
        Report(c.reported, NameOf(collider), why);
        return;
    }
    c.reported = false;
    // A collider that only moved keeps its Bullet shape; new dimensions, changed rules or a return
    // from the invalid state call for a new one.
    const bool rebuild = !c.valid || !c.btShape || rulesChanged || !shape.SameDimensions(c.shape);
    c.shape = shape;
    Place(c, rebuild);
}

void PhysicsWorld::Place(ColliderBackend& c, bool rebuildShape) {
    // The old shape may still sit in a compound or the broadphase until it is rebuilt.
    std::unique_ptr<btCollisionShape> old;
    // The old state is kept for the choice below, while valid must already be true because
    // RebuildBody skips invalid colliders.
    const bool wasValid = c.valid;
    c.valid = true;
    if (rebuildShape) {
        // Bullet keeps contact data made for the old shape, so the object leaves the world before
        // its shape is replaced.
        if (c.inBullet) RemoveStandalone(c);
        old = std::move(c.ownedShape);
        BuildShape(c);
    }
    if (c.WantsCompound()) {
        if (c.inBullet) RemoveStandalone(c);
        BodyBackend& body = *c.body;
        // The collider's pose as seen from the body: with an unrotated body at (10, 0, 0) and the
        // collider at (12, 1, 0), the child sits at (2, 1, 0). The body's transform is used rather
        // than its Bullet pose, which may be out of date because colliders are synced before
        // bodies.
        c.childLocal = PoseOf(body.owner->GetTransform()).inverse() * c.shape.pose;
        // An existing child that only moved is updated in place. A new child or a new shape needs
        // the whole compound rebuilt, which also assigns childIndex.
        if (c.childIndex >= 0 && !rebuildShape && wasValid) {
            body.compound.updateChildTransform(c.childIndex, c.childLocal, true);
            if (body.inBullet) bullet_->world.Refresh(body.rigid);
        } else {
            RebuildBody(body);
        }
        index_->Put(c);
        return;
    }
    // The collider was a child but no longer wants to be one. RebuildBody leaves it out and
    // renumbers the others. An index of 0 or more implies a body, because Attach and RemoveBody
    // reset the index when they cut the link.
    if (c.childIndex >= 0) {
        c.childIndex = -1;
        RebuildBody(*c.body);
    }
    const int flags = StandaloneFlags(c);
    // Changed flags take the object out and in again, so that AddStandalone also sets the
    // activation state a kinematic object needs.
    if (c.inBullet && c.object.getCollisionFlags() != flags) RemoveStandalone(c);
    c.object.setCollisionFlags(flags);
    c.object.setCollisionShape(c.btShape);
    c.object.setWorldTransform(c.shape.pose);
    c.object.setInterpolationWorldTransform(c.shape.pose);
    if (!c.inBullet) {
        AddStandalone(c);
    } else {
        // The layer may have changed while the object stayed in Bullet, so the group stored in its
        // broadphase proxy is overwritten.
        c.object.getBroadphaseHandle()->m_collisionFilterGroup = LayerMask::Bit(c.layer);
        bullet_->world.Refresh(c.object);
    }
    index_->Put(c);
}

void PhysicsWorld::Unplace(ColliderBackend& c) {
    index_->Remove(c);
    if (c.inBullet) RemoveStandalone(c);
    const bool wasChild = c.childIndex >= 0;
    // Cleared before the rebuild below, which would otherwise put the collider straight back into
    // the compound.
    c.valid = false;
    if (wasChild) {
        c.childIndex = -1;
        RebuildBody(*c.body);
    }
}

void PhysicsWorld::AddStandalone(ColliderBackend& c) {
    // Bullet must not put a kinematic object to sleep, or moves made by code could go unnoticed by
    // what it touches.
    if (c.object.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT)
        c.object.forceActivationState(DISABLE_DEACTIVATION);
    // The group is the layer's bit and the mask of -1 accepts every group, so the mask itself
    // excludes no layer.
    bullet_->world.addCollisionObject(&c.object, LayerMask::Bit(c.layer), -1);
    c.inBullet = true;
}

void PhysicsWorld::RemoveStandalone(ColliderBackend& c) {
    bullet_->world.removeCollisionObject(&c.object);
    c.inBullet = false;
}

// Moves the collider to the body that FindBody now gives, or to none. When the answer has not
// changed it does nothing, which also means that a collider going from no body to no body is not
// placed again.
void PhysicsWorld::Attach(ColliderBackend& c) {
    BodyBackend* next = FindBody(c.owner->Owner());
    if (next == c.body) return;
    if (c.body) {
        BodyBackend& old = *c.body;
        std::erase(old.attached, &c);
        c.body = nullptr;
        c.proxy.body = nullptr;
        // The collider has already left the old body's list, so this rebuild drops it from that
        // compound.
        if (c.childIndex >= 0) {
            c.childIndex = -1;
            RebuildBody(old);
        }
    }
    c.body = next;
    c.proxy.body = next;
    if (next) next->attached.push_back(&c);
    if (c.valid) {
        // Taken out first because the new body can change its flags or make it a compound child.
        // Place keeps the shape and adds the collider in its new role.
        if (c.inBullet) RemoveStandalone(c);
        Place(c, false);
    }
}

// ---------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::AddBody(PhysicsBody& body) {
    if (body.backend_) return;
    auto owned = std::make_unique<BodyBackend>();
    BodyBackend& b = *owned;
    b.owner = &body;
    b.proxy.body = &b;
    b.rigid.setUserPointer(&b.proxy);
    b.slot = int32_t(bodies_.size());
    // As with colliders, the component's raw pointer now owns the record, and RemoveBody deletes
    // it.
    body.backend_ = owned.release();
    bodies_.push_back(&b);

    // Take the field values as they are (bad ones fall back to the defaults).
    if (std::isfinite(body.mass) && body.mass > 0) b.mass = body.mass;
    if (std::isfinite(body.drag) && body.drag >= 0) b.drag = body.drag;
    if (std::isfinite(body.angularDrag) && body.angularDrag >= 0) b.angularDrag = body.angularDrag;
    b.useGravity = body.useGravity;
    b.isKinematic = body.isKinematic;
    // An invalid body without a report is always teleported by SyncBody, so the first pose is set
    // whatever version the transform has.
    b.valid = false;
    // Bullet meets the body at the next sync, with whatever settings the code that added it
    // gives it meanwhile: taking a body out of Bullet again costs a pass over all its pairs.
    SyncBody(b, false);

    // Only colliders that already have a record are attached here; the others find this body in
    // AddCollider. Attach looks up the nearest body itself, so a collider below another, closer
    // body stays with that one.
    scratchColliders_.clear();
    body.Owner().GetComponentsInChildren(scratchColliders_, false);
    for (Collider* c : scratchColliders_) {
        if (c->backend_) Attach(*c->backend_);
    }
    // Needed even without colliders: the settings were copied above, so SyncBody saw no change and
    // did not apply mass, gravity or damping.
    RebuildBody(b);
}

void PhysicsWorld::RemoveBody(PhysicsBody& body) {
    BodyBackend* b = body.backend_;
    if (!b) return;
    if (b->inBullet) RemoveRigid(*b);
    // Cleared before the loop so that FindBody, called by Attach, passes over this body.
    body.backend_ = nullptr;
    std::vector<ColliderBackend*> orphans;
    orphans.swap(b->attached);
    for (ColliderBackend* c : orphans) {
        // The links are cut by hand so that Attach does not rebuild the compound of the body being
        // deleted.
        c->body = nullptr;
        c->proxy.body = nullptr;
        c->childIndex = -1;
        if (c->inBullet) RemoveStandalone(*c);
        Attach(*c);
        // Attach returns early when there is no new body either, so the collider is put back here
        // as an object of its own.
        if (!c->body && c->valid) Place(*c, false);
    }
    const auto slot = size_t(b->slot);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot = int32_t(slot);
    bodies_.pop_back();
    delete b;
}

// Joins the layer bits of the compound's children, so a body with colliders on two layers carries
// both bits. Without children the layer of the body's own object is used, which keeps the group
// from being 0.
int32_t PhysicsWorld::GroupOf(const BodyBackend& b) const {
    int32_t group = 0;
    for (const ColliderBackend* c : b.children)
        group |= LayerMask::Bit(c->layer);
    return group != 0 ? group : LayerMask::Bit(b.owner->Owner().Layer());
}

void PhysicsWorld::AddRigid(BodyBackend& b) {
    bullet_->world.addRigidBody(&b.rigid, GroupOf(b), -1);
    b.inBullet = true;
}

void PhysicsWorld::RemoveRigid(BodyBackend& b) {
    bullet_->world.removeRigidBody(&b.rigid);
    b.inBullet = false;
}

// Brings mass, inertia, gravity and damping from the record to Bullet. It must run again after the
// compound's children change, because the inertia comes from their shapes.
void PhysicsWorld::ApplyBodySettings(BodyBackend& b) {
    btRigidBody& r = b.rigid;
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet treats mass 0 as immovable, so forces and contacts do not shift the body and only
        // code moves it.
        r.setMassProps(0, btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound.getNumChildShapes() > 0) {
            b.compound.calculateLocalInertia(b.mass, inertia);
        } else {
            // An empty compound has no size to derive inertia from. A tenth of the mass per axis,
            // 0.2 for a mass of 2, still lets torque turn the body at a finite rate.
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        }
        r.setMassProps(b.mass, inertia);
        // Left over from a time as a kinematic body. It has to be forced, since Bullet's ordinary
        // state setter does not leave this state, and the body could then never sleep.
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
    // Written after setMassProps, which marks the body static by itself when the mass is 0; a
    // kinematic body must carry the kinematic flag alone.
    r.setCollisionFlags(flags);
    r.updateInertiaTensor();
    if (b.useGravity) {
        // The flag decides whether Bullet overwrites the body's gravity with the world's when the
        // body is added or the world's gravity changes. The gravity is set after the mass because
        // Bullet stores it as a force.
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(ToBt(gravity_));
    } else {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    // Bullet multiplies velocity by (1 - damping)^dt, so this form gives exp(-drag * dt). Drag 1
    // becomes damping 0.632, and a step of 0.02 s keeps 98% of the velocity. It also keeps the
    // damping within 0 to 1 however large the drag is.
    r.setDamping(1.0f - std::exp(-b.drag), 1.0f - std::exp(-b.angularDrag));
}

// Fills the compound again from the valid attached colliders that want to be in it. A child's
// index is the same in b.children and in the compound; Place depends on that when it moves one
// child.
void PhysicsWorld::RebuildBody(BodyBackend& b) {
    // Rebuilt in place: Bullet's compound contact code notices the shape's revision.
    while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    b.children.clear();
    for (ColliderBackend* c : b.attached) {
        if (!c->valid || !c->WantsCompound()) continue;
        c->childIndex = int32_t(b.children.size());
        b.children.push_back(c);
        b.compound.addChildShape(c->childLocal, c->btShape);
    }
    b.compound.recalculateLocalAabb();
    // Comes after the children are in place, as the inertia is computed from them.
    ApplyBodySettings(b);
    if (b.inBullet) {
        // The children may now be on other layers, so the group in the broadphase proxy is renewed
        // without taking the body out.
        b.rigid.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(b);
        bullet_->world.updateSingleAabb(&b.rigid);
    }
}

// Puts the Bullet body at its transform's pose. A non-finite pose or one beyond the world limits
// takes the body out of Bullet and returns false.
bool PhysicsWorld::TeleportBody(BodyBackend& b, uint32_t version) {
    const Transform& t = b.owner->GetTransform();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    // Stored even when the pose is refused, so a bad pose is looked at again only after the
    // transform changes.
    b.version = version;
    const float limit = physics::kMaxCoordinate;
    if (!Finite(p) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
        !std::isfinite(q.w) || std::fabs(p.x) > limit || std::fabs(p.y) > limit ||
        std::fabs(p.z) > limit) {
        if (b.inBullet) RemoveRigid(b);
        b.valid = false;
        // Its colliders share the pose and say so themselves: one line per bad object.
        if (b.attached.empty()) {
            Report(b.reported, NameOf(*b.owner),
                   "its position " + ToText(p) + " is not finite or beyond the world limits");
        } else {
            // Marked as reported without a line of its own, because SyncBody retries an invalid
            // body on every pass while this flag is unset.
            b.reported = true;
        }
        return false;
    }
    b.reported = false;
    const btTransform pose(ToBt(q), ToBt(p));
    // A body coming from the invalid state has no meaningful previous pose. Keeping one would make
    // a kinematic body seem to race from there to here in a single step.
    const bool fresh = !b.valid;
    b.rigid.setWorldTransform(pose);
    // A kinematic body keeps its previous pose so Bullet derives the velocity it pushes with.
    if (fresh || !b.isKinematic) b.rigid.setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place, even in mid-air.
    if (!b.isKinematic) b.rigid.activate(true);
    b.valid = true;
    // A body without solid colliders pairs with nothing, so its bounds never matter.
    if (b.inBullet && !b.children.empty()) bullet_->world.Refresh(b.rigid);
    return true;
}

// Checks the component's fields, puts refused ones back to the last accepted value, and passes on
// what differs from the record. With enter false, as in AddBody, the body is not yet added to
// Bullet.
void PhysicsWorld::SyncBody(BodyBackend& b, bool enter) {
    PhysicsBody& body = *b.owner;
    auto refuse = [&](const char* field, const std::string& value, const std::string& kept) {
        Console::Error(NameOf(body) + ": " + field + " " + value + " is not allowed; kept " + kept);
    };
    if (!Finite(body.velocity)) {
        refuse("velocity", ToText(body.velocity), ToText(b.velocity));
        // The field itself is put back too, so the error appears once per bad write and not on
        // every step.
        body.velocity = b.velocity;
    } else if (!(Length(body.velocity) <= physics::kMaxSpeed)) {
        refuse("velocity", ToText(body.velocity) + " (faster than the limit of 100000 per second)",
               ToText(b.velocity));
        body.velocity = b.velocity;
    }
    if (!Finite(body.angularVelocity)) {
        refuse("angularVelocity", ToText(body.angularVelocity), ToText(b.angularVelocity));
        body.angularVelocity = b.angularVelocity;
    } else if (!(Length(body.angularVelocity) <= physics::kMaxAngularSpeed)) {
        refuse(
            "angularVelocity",
            ToText(body.angularVelocity) + " (faster than the limit of 10000 radians per second)",
            ToText(b.angularVelocity));
        body.angularVelocity = b.angularVelocity;
    }
    if (!(std::isfinite(body.mass) && body.mass > 0)) {
        refuse("mass", ToText(body.mass), ToText(b.mass));
        body.mass = b.mass;
    }
    if (!(std::isfinite(body.drag) && body.drag >= 0)) {
        refuse("drag", ToText(body.drag), ToText(b.drag));
        body.drag = b.drag;
    }
    if (!(std::isfinite(body.angularDrag) && body.angularDrag >= 0)) {
        refuse("angularDrag", ToText(body.angularDrag), ToText(b.angularDrag));
        body.angularDrag = b.angularDrag;
    }
    // Both comparisons need the old record values, which are overwritten just below.
    const bool kinematicChanged = body.isKinematic != b.isKinematic;
    const bool settingsChanged = body.mass != b.mass || body.drag != b.drag ||
                                 body.angularDrag != b.angularDrag ||
                                 body.useGravity != b.useGravity;
    b.isKinematic = body.isKinematic;
    b.mass = body.mass;
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    b.useGravity = body.useGravity;
    if (kinematicChanged) {
        // Bullet files static, kinematic and dynamic bodies apart only when they are added.
        if (b.inBullet) RemoveRigid(b);
        // Also applies the settings, hence the else for the case where only those changed. The
        // body returns to Bullet at the end of this method.
        RebuildBody(b);
    } else if (settingsChanged) {
        ApplyBodySettings(b);
    }
    // A body taken out for a bad pose comes back only when code moves it.
    const uint32_t version = SyncedVersion(b);
    // The second condition covers a body that has not been placed yet. One refused earlier has its
    // report flag set, so only a new version brings it back.
    if (version != b.version || (!b.valid && !b.reported)) TeleportBody(b, version);
    if (!Same(body.velocity, b.velocity)) {
        // WriteBack stores the same velocity in field and record, so this runs only when code
        // wrote the field, and the solver's own result is otherwise left alone.
        b.rigid.setLinearVelocity(ToBt(body.velocity));
        b.velocity = body.velocity;
        if (!b.isKinematic) b.rigid.activate(true);
    }
    if (!Same(body.angularVelocity, b.angularVelocity)) {
        b.rigid.setAngularVelocity(ToBt(body.angularVelocity));
        b.angularVelocity = body.angularVelocity;
        if (!b.isKinematic) b.rigid.activate(true);
    }
    // For a kinematic body this is the velocity Bullet holds, not the field.
    b.stepVelocity = b.isKinematic ? FromBt(b.rigid.getLinearVelocity()) : body.velocity;
    if (enter && b.valid && !b.inBullet) AddRigid(b);
}

// The version of the body's transform. A collider on the same transform synced in this pass
// of SyncTransforms has read it, and while no transform has been written since the pass
// began it still holds: the walk up the hierarchy is not made twice (and a third time when
// the body moved) for a crowd of bodies that each carry a collider.
uint32_t PhysicsWorld::SyncedVersion(const BodyBackend& b) const {
    const Transform& t = b.owner->GetTransform();
    // An unchanged clock means no transform was written since the pass began, so a version read by
    // a collider in this pass is still current.
    if (syncing_ && Transform::ChangeClock() == syncClock_) {
        for (const ColliderBackend* c : b.attached) {
            if (c->syncPass == syncPass_ && &c->owner->GetTransform() == &t) return c->version;
        }
    }
    return t.Version();
}

// Carries the body's new pose to its compound children and the query index, undoing the inverse
// taken in Place. Call it after the body's transform is written: the versions stored here make the
// next SyncCollider see no move.
void PhysicsWorld::UpdateChildren(BodyBackend& b) {
    const btTransform& pose = b.rigid.getWorldTransform();
    for (ColliderBackend* c : b.children) {
        c->shape.pose = pose * c->childLocal;
        c->shape.UpdateBounds();
        c->version = CleanVersion(c->owner->GetTransform());
        index_->Put(*c);
    }
}

// Undoes a failed step. WriteBack has not yet touched the transform or the record for this body,
// so both still hold the state from before the step.
void PhysicsWorld::Restore(BodyBackend& b) {
    btRigidBody& r = b.rigid;
    PhysicsBody& body = *b.owner;
    const btTransform pose = PoseOf(body.GetTransform());
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    r.setLinearVelocity(ToBt(b.velocity));
    r.setAngularVelocity(ToBt(b.angularVelocity));
    // Bullet keeps these copies besides the real velocities, and a non-finite value left in them
    // could leak into later steps.
    r.setInterpolationLinearVelocity(ToBt(b.velocity));
    r.setInterpolationAngularVelocity(ToBt(b.angularVelocity));
    r.clearForces();
    body.velocity = b.velocity;
    body.angularVelocity = b.angularVelocity;
    b.version = CleanVersion(body.GetTransform());
    UpdateChildren(b);
    bullet_->world.updateSingleAabb(&r);
    // The state is restored whenever this happens; only the message is limited to the first time.
    if (b.restoreReported) return;
    b.restoreReported = true;
    Console::Error(NameOf(body) +
                   ": the solver gave it a non-finite pose or velocity; restored its last "
                   "finite state");
}

// Copies the result of a step from Bullet to dynamic bodies. Kinematic bodies are skipped because
// their transform is the source, not the result. The finite check comes first, so the limit checks
// and the capping work on real numbers.
void PhysicsWorld::WriteBack() {
    const float limit = physics::kMaxCoordinate;
    for (BodyBackend* b : bodies_) {
        if (!b->inBullet || b->isKinematic) continue;
        btRigidBody& r = b->rigid;
        PhysicsBody& body = *b->owner;
        const btTransform& pose = r.getWorldTransform();
        const btVector3& p = pose.getOrigin();
        const btQuaternion q = pose.getRotation();
        const Vector3 v = FromBt(r.getLinearVelocity());
        const Vector3 w = FromBt(r.getAngularVelocity());
        if (!Finite(FromBt(p)) || !std::isfinite(q.x()) || !std::isfinite(q.y()) ||
            !std::isfinite(q.z()) || !std::isfinite(q.w()) || !Finite(v) || !Finite(w)) {
            // The solver broke down on this body: it goes back to where and how it moved
            // before the step, and nothing non-finite reaches its fields.
            Restore(*b);
            continue;
        }
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()) ||
            std::fabs(p.x()) > limit || std::fabs(p.y()) > limit || std::fabs(p.z()) > limit ||
            !std::isfinite(q.w())) {
            // The transform is not written, so the object stays at its last pose inside the world.
            // With valid cleared and the report flag set, SyncBody brings the body back only once
            // code moves it.
            RemoveRigid(*b);
            b->valid = false;
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
            r.clearForces();
            body.velocity = b->velocity = Vector3::Zero();
            body.angularVelocity = b->angularVelocity = Vector3::Zero();
            b->version = CleanVersion(body.GetTransform());
            Report(b->reported, NameOf(body), "it left the world limits");
            continue;
        }
        // Forces may push it past what Bullet holds: slowed to the limits, said once.
        const Vector3 vAllowed = Capped(v, physics::kMaxSpeed);
        const Vector3 wAllowed = Capped(w, physics::kMaxAngularSpeed);
        if (!Same(v, vAllowed) || !Same(w, wAllowed)) {
            r.setLinearVelocity(ToBt(vAllowed));
            r.setAngularVelocity(ToBt(wAllowed));
            if (!b->speedReported) {
                b->speedReported = true;
                Console::Error(NameOf(body) + ": its speed " + ToText(v) + " or turn rate " +
                               ToText(w) + " went past the limits (100000 per second, 10000 " +
                               "radians per second); slowed to them");
            }
        }
        // Field and record get the same value; otherwise the next SyncBody would take the
        // difference for a write by code.
        body.velocity = b->velocity = vAllowed;
        body.angularVelocity = b->angularVelocity = wAllowed;
        // A sleeping body has not moved, so its transform stays untouched and causes no change for
        // others to follow.
        if (!r.isActive()) continue;
        Transform& t = body.GetTransform();
        // The version is read after the write, so SyncBody does not mistake the world's own move
        // for a teleport.
        t.SetPositionAndRotation(FromBt(p), FromBt(q));
        b->version = CleanVersion(t);
        UpdateChildren(*b);
        bullet_->world.updateSingleAabb(&r);
    }
}

// ---------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) {
        std::string error = "Physics: IgnoreLayerCollision(";
        error.append(std::to_string(a)).append(", ").append(std::to_string(b));
        error.append("): layers run from 0 to 31; nothing changed");
        Console::Error(error);
        return;
    }
    // The table stores which layers do collide, hence the negation here and in
    // GetIgnoreLayerCollision.
    bullet_->filter.layers.Set(a, b, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int32_t a, int32_t b) const {
    // A layer out of range counts as not ignored and is not logged.
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return false;
    return !bullet_->filter.layers.Collide(a, b);
}

void PhysicsWorld::QueriesHitTriggers(bool value) {
    if (value == queriesHitTriggers_) return;
    queriesHitTriggers_ = value;
    // The answer to a query can now differ although no collider moved, so the index is told.
    // Setting the same value again returns before this.
    index_->Bump();
}

void PhysicsWorld::SyncTransforms() {
    if (++syncPass_ == 0) syncPass_ = 1;  // 0 marks "not synced in a pass"
    syncing_ = true;
    syncClock_ = Transform::ChangeClock();
    // The walk waits on memory more than it computes: each collider's record, component and
    // transform are asked for a few colliders ahead.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        // The distances are staggered because each address is read from what the step before it
        // fetched: the record 8 ahead, its component 4 ahead, that component's transform 2 ahead.
        if (i + 8 < colliders_.size()) PrefetchLines(colliders_[i + 8], 2);
        if (i + 4 < colliders_.size()) __builtin_prefetch(colliders_[i + 4]->owner);
        if (i + 2 < colliders_.size())
            __builtin_prefetch(&colliders_[i + 2]->owner->GetTransform());
        SyncCollider(*colliders_[i], false);
    }
    // Bodies follow the colliders: SyncedVersion reuses the versions just read, and a body
    // entering Bullet here already has its compound children.
    for (size_t i = 0; i < bodies_.size(); ++i)
        SyncBody(*bodies_[i], true);
    syncing_ = false;
}

// Brings one collider up to date between steps. If nothing changed it costs only the comparisons
// in SyncCollider.
void PhysicsWorld::Resync(Collider& collider) {
    if (collider.backend_) SyncCollider(*collider.backend_, false);
}

// Runs one fixed step: sync in, forces, simulation, write back, contacts. Both syncs read the
// components' current fields, so changes made between steps take effect here.
void PhysicsWorld::PhysicsStep(float stepSeconds) {
    if (shuttingDown_) return;
    // Bounds of what the sync moves are refreshed once, by the step itself.
    bullet_->world.queueing = true;
    SyncTransforms();
    bullet_->world.queueing = false;
    for (BodyBackend* b : bodies_) {
        PhysicsBody& body = *b->owner;
        if (b->inBullet && !b->isKinematic &&
            (!Same(body.force_, Vector3::Zero()) || !Same(body.torque_, Vector3::Zero()))) {
            b->rigid.applyCentralForce(ToBt(body.force_));
            b->rigid.applyTorque(ToBt(body.torque_));
            b->rigid.activate(true);
        }
        // Zeroed for kinematic bodies and those outside Bullet too, so forces do not pile up and
        // strike at once when such a body becomes dynamic.
        body.force_ = Vector3::Zero();
        body.torque_ = Vector3::Zero();
    }
    // Emptied before the simulation so that Gather sees only the overlaps of this step.
    bullet_->dispatcher.overlaps.clear();
    // With 0 sub-steps Bullet advances once by exactly the given time, instead of saving up time
    // and interpolating.
    bullet_->world.stepSimulation(stepSeconds, 0, stepSeconds);
    bullet_->world.FlushQueued();
    if (bullet_->filter.TakeCapped() && !pairsCapReported_) {
        pairsCapReported_ = true;
        Console::Warning("Physics: more than " + std::to_string(physics::kMaxPairs) +
                         " pairs of objects touch at once; further pairs are left out until "
                         "some part");
    }
    WriteBack();
    contacts_->Gather(bullet_->dispatcher, bullet_->dispatcher.overlaps);
    // Comes last, when bodies and transforms already hold the results of this step and the loops
    // over bodies_ are done.
    contacts_->Dispatch();
}

// ---------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int32_t layerMask, RaycastHit& hit) {
    // Cleared first, so a failed cast leaves no result from an earlier one behind.
    hit = RaycastHit{};
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        RepeatedError::Report("Physics.Raycast", "Physics.Raycast: origin " + ToText(origin) +
                                                     ", direction " + ToText(direction) +
                                                     " or distance " + ToText(maxDistance) +
                                                     " is not finite; nothing cast");
        return false;
    }
    // Measured scaled: (1e20, 0, 0) squared would overflow.
    const float length = Length(direction);
    // Written as negated comparisons so that a NaN would fail them as well. A negative distance is
    // refused here too.
    if (!(length > 1e-6f) || !(maxDistance >= physics::kMinRayLength)) {
        RepeatedError::Report("Physics.Raycast short", "Physics.Raycast: a ray of direction " +
                                                           ToText(direction) + " and length " +
                                                           ToText(maxDistance) +
                                                           " is too short; nothing cast");
        return false;
    }
    // An infinite distance passes the checks above and becomes 400000, more than the diagonal of
    // about 346000 of a cube reaching 100000 each way.
    const float maxT = std::min(maxDistance, physics::kMaxRayLength);
    const btVector3 o = ToBt(origin);
    const float largest =
        std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
    // Scaled before normalising, so large directions do not overflow: (3e30, 4e30, 0) becomes
    // (0.75, 1, 0) and then (0.6, 0.8, 0). The unit length makes r.t a distance in world units.
    // The length check above rules out dividing by zero.
    const Vector3 scaled = direction / largest;
    const btVector3 d = ToBt(scaled / scaled.Magnitude());
    physics::QueryIndex::RayResult r;
    if (!index_->Ray(o, d, maxT, layerMask, queriesHitTriggers_, r)) return false;
    hit.distance = r.t;
    hit.point = FromBt(o + d * r.t);
    hit.normal = FromBt(r.normal);
    hit.collider = r.collider->owner;
    return true;
}

namespace {

// Returns true, after reporting, when the query must be dropped. An infinite radius counts as bad
// too.
bool BadSphere(const Vector3& center, float radius) {
    if (Finite(center) && std::isfinite(radius)) return false;
    RepeatedError::Report("Physics.OverlapSphere",
                          "Physics.OverlapSphere: centre " + ToText(center) + " or radius " +
                              ToText(radius) + " is not finite; nothing found");
    return true;
}

}  // namespace

int32_t PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                                    std::span<Collider*> results) {
    // A negative radius (a shrinking search) simply finds nothing.
    if (BadSphere(center, radius) || radius < 0 || results.empty()) return 0;
    // The size of the caller's buffer is passed along as the room for results.
    return int32_t(index_->Sphere(ToBt(center), radius, layerMask, queriesHitTriggers_,
                                  results.data(), results.size()));
}

// The returned span points into overlapBuffer_, which calls to this overload share. The next one
// overwrites it or may move it, so results must be used or copied before then.
std::span<Collider* const> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                       int32_t layerMask) {
    if (BadSphere(center, radius) || radius < 0) return {};
    // Room for every collider, so the walk never has to stop or grow the buffer.
    if (overlapBuffer_.size() < index_->Size()) overlapBuffer_.resize(index_->Size());
    const size_t count = index_->Sphere(ToBt(center), radius, layerMask, queriesHitTriggers_,
                                        overlapBuffer_.data(), overlapBuffer_.size());
    return {overlapBuffer_.data(), count};
}

bool PhysicsWorld::GetOverlapShape(const Collider& collider, OverlapShape& out) const {
    return collider.backend_ && index_->Shape(*collider.backend_, out);
}

// Meant to be called twice per collider: first with near false, then a little later with near
// true, which reads the record that the first call fetched.
void PhysicsWorld::PrefetchOverlapShape(const Collider& collider, bool near) const {
    const ColliderBackend* c = collider.backend_;
    if (!c) return;
    // First the collider's record, then (once it has arrived) its box in the index.
    if (!near) {
        __builtin_prefetch(c);
        return;
    }
    index_->PrefetchShape(*c);
}

bool PhysicsWorld::OverlapSphereTouches(const Collider& collider, const Vector3& center,
                                        float radius) const {
    // The negated comparison also turns away a NaN radius. A collider without a record touches
    // nothing.
    if (!collider.backend_ || !Finite(center) || !(radius >= 0)) return false;
    return index_->Touches(*collider.backend_, ToBt(center), radius);
}

uint64_t PhysicsWorld::QueryStamp() const {
    return index_->Stamp();
}

}  // namespace platform

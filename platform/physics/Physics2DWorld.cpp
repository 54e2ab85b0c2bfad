/*
 * Keeps a Box2D world in step with the scene's 2D bodies and colliders. Each component gets a
 * backend record holding the values last exchanged with Box2D, and a sync pushes only what differs
 * from that record. A step syncs colliders, then bodies, applies forces, runs Box2D, writes
 * dynamic bodies back to their transforms and then delivers the trigger entries queued meanwhile.
 * Components speak world units and Box2D metres, so lengths are converted wherever the two meet. A
 * component with an unusable pose or shape stays registered but is kept out of the simulation
 * until it changes.
 */
#include "platform/physics/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/HookCaller.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Console.h"
#include "platform/math/ToText.h"
#include "platform/physics/Body2DBackend.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collider2DBackend.h"
#include "platform/physics/PhysicsBody2D.h"
#include "platform/physics/PhysicsLimits.h"

namespace platform {

using physics::Body2DBackend;
using physics::Collider2DBackend;

namespace physics {

/// Box2D calls this from inside its step; entries are only queued here.
class TriggerListener2D final : public b2ContactListener {
public:
    explicit TriggerListener2D(Physics2DWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Contacts between two solid shapes raise no trigger, so at least one side has to be a
        // sensor.
        if (!a->IsSensor() && !b->IsSensor()) return;
        auto* ca = reinterpret_cast<Collider2DBackend*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2DBackend*>(b->GetUserData().pointer);
        if (!ca || !cb) return;
        const Object* x = ca->owner;
        const Object* y = cb->owner;
        // The lower serial goes first, whichever fixture Box2D calls A: serials 7 and 3 are queued
        // as 3, 7. Repeats of a pair thus become equal entries that Dispatch can drop. Ids are
        // stored in place of pointers because a hook may destroy a collider before its entry is
        // reached.
        if (y->Serial() < x->Serial()) std::swap(x, y);
        world_.entries_.push_back({x->Serial(), y->Serial(), x->Id(), y->Id()});
    }

private:
    Physics2DWorld& world_;
};

/// Box2D asks this before it makes a contact: the usual category rules, and a cap on the
/// contacts a world keeps, so a heap of bodies at one point does not cost N squared.
class ContactCap2D final : public b2ContactFilter {
public:
    explicit ContactCap2D(const b2World& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // The category rules come first, so a pair they refuse does not count as one lost to the
        // cap.
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        if (world_.GetContactCount() < kMaxPairs) return true;
        capped = true;
        return false;
    }
    // Stays set until PhysicsStep has read it after the Box2D step and cleared it.
    bool capped = false;

private:
    const b2World& world_;
};

}  // namespace physics

namespace {

// Smallest half-extent or radius Box2D handles well (its linear slop).
constexpr float kMinExtent2D = 0.005f;
// Box2D adds a shape's turning inertia about the body's origin and takes the offset's part
// out again, in floats: once the offset squared outweighs the shape's own part by about 2^24
// nothing is left and Box2D aborts. Shapes stay a safe margin inside that.
constexpr float kMaxOffsetRatio = float(1 << 23);

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Looks at x and y alone, since z takes no part in the simulation. A NaN fails the comparison and
// so counts as outside.
bool Inside(const Vector3& p) {
    return std::fabs(p.x) <= physics::kMaxCoordinate && std::fabs(p.y) <= physics::kMaxCoordinate;
}

std::string NameOf(const Component& c) {
    return c.Type().shortName + " on '" + c.Owner().Name() + "'";
}

// Turn about z of an object: the direction of its right axis in the x-y plane.
float PlanarAngle(const Transform& t) {
    const Vector3 right = t.Right();
    // In radians, from -pi to pi: a right axis of (0, 1) gives about 1.571.
    return std::atan2(right.y, right.x);
}

// Turns counter-clockwise for a positive angle in radians: (1, 0) by pi/2 becomes (0, 1).
// SyncCollider passes the negated body angle to get from world axes to the body's.
b2Vec2 Rotate(const b2Vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// The filter is built from *world_, so world_ has to be declared before cap_ in the class. Box2D
// keeps plain pointers to the listener and the filter; the unique_ptrs here own them.
Physics2DWorld::Physics2DWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<physics::TriggerListener2D>(*this)),
      cap_(std::make_unique<physics::ContactCap2D>(*world_)) {
    world_->SetGravity(b2Vec2(gravity_.x, gravity_.y));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(cap_.get());
    entries_.reserve(32);
    receivers_.reserve(16);
}

// Colliders go before bodies: RemoveBody would otherwise find them attached and place each one
// again on another body or a static one. Both removals shorten their list by one, which ends the
// loops, and reset the component's backend pointer.
Physics2DWorld::~Physics2DWorld() {
    while (!colliders_.empty())
        RemoveCollider(*colliders_.back()->owner);
    while (!bodies_.empty())
        RemoveBody(*bodies_.back()->owner);
}

// Later steps return at once. When a hook calls this, the cleared queue also ends the loop in
// Dispatch after the pair at hand, as it reads the size on each round.
void Physics2DWorld::Shutdown() {
    shuttingDown_ = true;
    entries_.clear();
}

int32_t Physics2DWorld::ContactCount() const {
    return world_->GetContactCount();
}

void Physics2DWorld::Gravity(const Vector2& value) {
    if (!Finite(value)) {
        Console::Error("Physics2D: gravity " + ToText(value) + " is not finite; kept " +
                       ToText(gravity_));
        return;
    }
    // Kept in world units, so UnitsPerMeter can pass the same value in again after a change of
    // scale. At 100 units per metre, -981 reaches Box2D as -9.81.
    gravity_ = value;
    world_->SetGravity(b2Vec2(value.x * metersPerUnit_, value.y * metersPerUnit_));
}

void Physics2DWorld::UnitsPerMeter(float value) {
    if (!Finite(value) || !(value > 0.0f)) {
        Console::Error("Physics2D: units per metre " + std::to_string(value) +
                       " must be a positive number; kept " + std::to_string(unitsPerMeter_));
        return;
    }
    if (value == unitsPerMeter_) return;
    unitsPerMeter_ = value;
    metersPerUnit_ = 1.0f / value;
    Gravity(gravity_);
    // Box2D holds metres: every shape, pose and velocity is placed again in the new scale.
    for (Body2DBackend* b : bodies_) {
        // A body without a valid pose is disabled; SyncBody places it in the current scale once
        // its pose is accepted.
        if (!b->valid) continue;
        const Vector3 p = b->owner->GetTransform().Position();
        // The angle is the one last exchanged with Box2D. The recorded version is left alone, so a
        // turn made by code since then is still picked up by the next SyncBody.
        b->body->SetTransform(b2Vec2(p.x * metersPerUnit_, p.y * metersPerUnit_), b->angle);
        b->body->SetLinearVelocity(
            b2Vec2(b->velocity.x * metersPerUnit_, b->velocity.y * metersPerUnit_));
    }
    // Forced, because neither the transforms nor the shape parameters have changed, only their
    // size in metres.
    for (Collider2DBackend* c : colliders_)
        SyncCollider(*c, true);
}

// The flag belongs to the caller's record and is cleared when the object is accepted again, so a
// bad object logs one line per bad spell and not one per step.
void Physics2DWorld::Report(bool& reported, const std::string& what, const std::string& why) {
    if (reported) return;
    reported = true;
    Console::Error(what + ": " + why + "; left out of the 2D physics world until fixed");
}

// ---------------------------------------------------------------------------------------
// Colliders

void Physics2DWorld::AddCollider(Collider2D& collider) {
    if (collider.backend_) return;
    auto* c = new Collider2DBackend;
    c->owner = &collider;
    // The record's index in colliders_, which lets RemoveCollider take it out without a search.
    c->slot = int32_t(colliders_.size());
    collider.backend_ = c;
    colliders_.push_back(c);
    c->body = FindBody(collider.Owner());
    // Joined before the sync, which reads c->body to choose between the body's frame and a static
    // body.
    if (c->body) c->body->attached.push_back(c);
    SyncCollider(*c, true);
}

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
    Collider2DBackend* c = collider.backend_;
    if (!c) return;
    // The shape goes first, so that the mass update below works from the shapes the body has left.
    Unplace(*c);
    if (c->body) {
        std::erase(c->body->attached, c);
        UpdateMass(*c->body);
    }
    const auto slot = size_t(c->slot);
    // The last record fills the gap: with four records, removing slot 1 moves slot 3 there and
    // corrects its index. Removing the last one assigns it to itself, which is harmless. The order
    // of the list is therefore not stable.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot = int32_t(slot);
    colliders_.pop_back();
    collider.backend_ = nullptr;
    delete c;
}

// The nearest body wins, starting at the object itself and going up through its parents. Bodies
// that are not registered or not active are passed over, so a collider below one belongs to the
// next body above, or to none.
Body2DBackend* Physics2DWorld::FindBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* body = dynamic_cast<PhysicsBody2D*>(&o->ComponentAt(i));
            if (body && body->backend_ && body->IsActiveAndEnabled()) return body->backend_;
        }
    }
    return nullptr;
}

// Moves a collider to the body that FindBody names now. With the body unchanged it does nothing,
// not even a sync; RemoveBody has to allow for that.
void Physics2DWorld::Attach(Collider2DBackend& c) {
    Body2DBackend* next = FindBody(c.owner->Owner());
    if (next == c.body) return;
    // The fixture lives on the old body, or on the collider's static one, so it goes before c.body
    // changes.
    Unplace(c);
    if (c.body) {
        std::erase(c.body->attached, &c);
        UpdateMass(*c.body);
    }
    c.body = next;
    if (next) next->attached.push_back(&c);
    SyncCollider(c, true);
}

// Takes the shape out of Box2D but keeps the record. The fixture goes before the static body,
// because DestroyBody frees the fixtures on it. Box2D also recomputes a body's mass when a fixture
// goes, so a caller whose body lives on has to run UpdateMass afterwards.
void Physics2DWorld::Unplace(Collider2DBackend& c) {
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
    }
    if (c.staticBody) {
        world_->DestroyBody(c.staticBody);
        c.staticBody = nullptr;
    }
    c.valid = false;
}

void Physics2DWorld::SyncCollider(Collider2DBackend& c, bool force) {
    Collider2D& collider = *c.owner;
    const Transform& t = collider.GetTransform();
    const uint32_t version = t.Version();
    const Shape2DParams params = collider.Params();
    const bool trigger = collider.isTrigger;
    if (!force && version == c.version && params.SameAs(c.params) && trigger == c.isTrigger) return;
    // Recorded before the checks below, so a refused collider is examined again only when its
    // transform, shape or trigger flag changes, or when a sync is forced.
    c.version = version;
    c.params = params;
    // Compared before the record is overwritten; a changed flag forces a new fixture further down.
    const bool triggerChanged = trigger != c.isTrigger;
    c.isTrigger = trigger;

    const Vector3 p = t.TransformPoint(Vector3(params.offset.x, params.offset.y, 0.0f));
    const Vector3 scale = t.LossyScale();
    const float angle = PlanarAngle(t);
    // Mirrored objects have negative scales, while extents have to be positive.
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    std::string why;
    b2Vec2 half(0, 0);
    float radius = 0.0f;
    if (!Finite(p) || !Finite(scale) || !Finite(angle) || !Finite(params.offset)) {
        why = "its transform or offset is not finite";
    } else if (params.kind == Shape2DKind::Circle) {
        // A circle cannot be stretched, so the larger scale counts: radius 0.5 at scale (2, 3) is
        // 1.5 world units, or 0.015 metres at 100 units per metre.
        radius = params.radius * std::max(sx, sy) * metersPerUnit_;
        // Written as a negated >= so that a NaN is refused as well.
        if (!Finite(params.radius) || !(radius >= kMinExtent2D))
            why = "its radius " + ToText(params.radius) + " is not finite, negative or near zero";
    } else {
        // Box2D takes half-extents: a size of 200 at scale 1 and 100 units per metre gives a
        // half-extent of 1 metre.
        half.Set(params.size.x * sx * 0.5f * metersPerUnit_,
                 params.size.y * sy * 0.5f * metersPerUnit_);
        if (!Finite(params.size) || !(half.x >= kMinExtent2D) || !(half.y >= kMinExtent2D))
            why = "its size " + ToText(params.size) + " is not finite, negative or near zero";
    }
    // Back in world units for the limit check. An extent that overflowed to infinity passes the
    // minimum above and is refused here.
    const float reach = std::max({radius, half.x, half.y}) * unitsPerMeter_;
    if (why.empty() && (!Inside(p) || std::fabs(p.x) + reach > physics::kMaxCoordinate ||
                        std::fabs(p.y) + reach > physics::kMaxCoordinate))
        why = "it reaches beyond the world limits";
    if (!why.empty()) {
        // Its old shape must not stay behind at the last good pose, and the body's inertia has to
        // forget it.
        Unplace(c);
        if (c.body) UpdateMass(*c.body);
        Report(c.reported, NameOf(collider), why);
        return;
    }

    // Placement in the Box2D body's frame: a body's collider sits relative to the body,
    // a static one on its own static body at the shape's centre.
    b2Vec2 center(0, 0);
    float localAngle = 0.0f;
    if (c.body) {
        const Transform& bt = c.body->owner->GetTransform();
        const Vector3 bp = bt.Position();
        const float ba = PlanarAngle(bt);
        // The offset is turned back by the body's angle: with the body at 90 degrees, a shape one
        // metre above it in the world has its local centre at (1, 0).
        center = Rotate(b2Vec2((p.x - bp.x) * metersPerUnit_, (p.y - bp.y) * metersPerUnit_), -ba);
        localAngle = angle - ba;
        // The shape's own inertia per kilogram about its centre.
        const float own = params.kind == Shape2DKind::Circle
                              ? 0.5f * radius * radius
                              : (half.x * half.x + half.y * half.y) / 3.0f;
        // Squared distance in metres, like the inertia per kilogram it is compared with. A circle
        // of radius 0.1 has 0.005 of its own, so the limit is 8388608 x 0.005 = 41943, a distance
        // of about 204.8 metres.
        const float far = b2Dot(center, center);
        if (!(far <= kMaxOffsetRatio * own)) {
            Unplace(c);
            UpdateMass(*c.body);
            Report(c.reported, NameOf(collider),
                   "it sits " + ToText(std::sqrt(far) * unitsPerMeter_) +
                       " from its body's centre, too far for its size (at most " +
                       ToText(std::sqrt(kMaxOffsetRatio * own) * unitsPerMeter_) + ")");
            return;
        }
    }
    // Accepted, so a later failure is logged again.
    c.reported = false;
    // The local centre and angle are worked out from world poses each time, so rounding makes them
    // differ slightly as a body moves; hence the tolerance. Without it fixtures would be rebuilt,
    // which ends their contacts and makes triggers enter again. A change of kind shows as well:
    // circles have zero half-extents and boxes a zero radius.
    const bool sameShape =
        c.fixture && !triggerChanged && radius == c.radius && half.x == c.half.x &&
        half.y == c.half.y && std::fabs(center.x - c.center.x) < 1e-6f &&
        std::fabs(center.y - c.center.y) < 1e-6f && std::fabs(localAngle - c.angle) < 1e-6f;
    if (sameShape) {
        // A static shape has its pose on its own body, so a move needs no new fixture. On a moving
        // body the shape follows by itself.
        if (c.staticBody)
            c.staticBody->SetTransform(b2Vec2(p.x * metersPerUnit_, p.y * metersPerUnit_), angle);
        return;
    }
    Unplace(c);
    c.radius = radius;
    c.half = half;
    c.center = center;
    c.angle = localAngle;
    b2Body* target = nullptr;
    if (c.body) {
        target = c.body->body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x * metersPerUnit_, p.y * metersPerUnit_);
        def.angle = angle;
        c.staticBody = world_->CreateBody(&def);
        target = c.staticBody;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (params.kind == Shape2DKind::Circle) {
        circle.m_radius = radius;
        circle.m_p = center;
        def.shape = &circle;
    } else {
        box.SetAsBox(half.x, half.y, center, localAngle);
        def.shape = &box;
    }
    def.isSensor = trigger;
    // Equal density shares the mass out by area; UpdateMass then scales the total to the body's
    // own mass.
    def.density = 1.0f;
    def.friction = 0.4f;
    // BeginContact casts this back. The record is allocated on its own, so its address holds when
    // colliders_ grows or is reordered.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Box2D clones the shape, so the local circle and box may go out of scope.
    c.fixture = target->CreateFixture(&def);
    c.valid = true;
    // CreateFixture recomputes the mass from densities, so the body's own mass is set again.
    if (c.body) UpdateMass(*c.body);
}

// ---------------------------------------------------------------------------------------
// Bodies

void Physics2DWorld::AddBody(PhysicsBody2D& body) {
    if (body.backend_) return;
    auto* b = new Body2DBackend;
    b->owner = &body;
    b->slot = int32_t(bodies_.size());
    body.backend_ = b;
    bodies_.push_back(b);
    // Start from the fields where they are usable; the first sync complains about the rest.
    if (Finite(body.mass) && body.mass > 0) b->mass = body.mass;
    if (Finite(body.gravityScale)) b->gravityScale = body.gravityScale;
    if (Finite(body.linearDrag) && body.linearDrag >= 0) b->linearDrag = body.linearDrag;
    if (Finite(body.angularDrag) && body.angularDrag >= 0) b->angularDrag = body.angularDrag;
    // Velocities reach Box2D through the first sync, which holds them to its limits.
    b->isKinematic = body.isKinematic;
    b2BodyDef def;
    def.type = b->isKinematic ? b2_kinematicBody : b2_dynamicBody;
    // Takes no part until SyncBody has accepted its position and enables it.
    def.enabled = false;
    def.gravityScale = b->gravityScale;
    def.linearDamping = b->linearDrag;
    def.angularDamping = b->angularDrag;
    def.linearVelocity.Set(b->velocity.x * metersPerUnit_, b->velocity.y * metersPerUnit_);
    def.angularVelocity = b->angularVelocity;
    b->body = world_->CreateBody(&def);
    SyncBody(*b);

    scratch_.clear();
    body.Owner().GetComponentsInChildren(scratch_, false);
    for (Collider2D* c : scratch_) {
        // Attach looks for the nearest body again, so a collider below a closer body keeps that
        // one.
        if (c->backend_) Attach(*c->backend_);
    }
    // Needed when no collider was attached: a usable mass was copied straight into the record, so
    // SyncBody saw no change to apply.
    UpdateMass(*b);
}

void Physics2DWorld::RemoveBody(PhysicsBody2D& body) {
    Body2DBackend* b = body.backend_;
    if (!b) return;
    // Cleared first so that FindBody passes over this body while its colliders look for another.
    body.backend_ = nullptr;
    std::vector<Collider2DBackend*> orphans;
    orphans.swap(b->attached);
    for (Collider2DBackend* c : orphans) {
        // DestroyBody would free the fixtures and leave the records with dangling pointers.
        Unplace(*c);
        // Keeps Attach from updating the list and mass of the body that is going.
        c->body = nullptr;
        Attach(*c);
        // With no other body found, Attach compares null with null and returns early, so the
        // static placement happens here.
        if (!c->body) SyncCollider(*c, true);
    }
    world_->DestroyBody(b->body);
    const auto slot = size_t(b->slot);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot = int32_t(slot);
    bodies_.pop_back();
    delete b;
}

// Gives the body exactly b.mass while its shapes decide the centre and the spread. Shapes that add
// up to mass 4 and inertia 2 on a body of mass 10 yield inertia 2 x 10 / 4 = 5. Kinematic bodies
// have no use for mass in Box2D; SyncBody calls this when one turns dynamic.
void Physics2DWorld::UpdateMass(Body2DBackend& b) {
    if (b.isKinematic) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    if (md.mass > 0) {
        md.I *= b.mass / md.mass;
    } else {
        // Without mass from shapes there is nothing to scale: the whole mass sits at the body's
        // origin, with no inertia.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = b.mass;
    b.body->SetMassData(&md);
}

// Pushes fields changed by code into Box2D. A refused value is replaced in the component by the
// last good one, so the same bad write is not logged on every step.
void Physics2DWorld::SyncBody(Body2DBackend& b) {
    PhysicsBody2D& body = *b.owner;
    auto refuse = [&](const char* field, const std::string& value) {
        Console::Error(NameOf(body) + ": " + field + " " + value +
                       " is not allowed; kept the last value");
    };
    if (!Finite(body.velocity)) {
        refuse("velocity", ToText(body.velocity));
        body.velocity = b.velocity;
    }
    if (!Finite(body.angularVelocity)) {
        refuse("angularVelocity", ToText(body.angularVelocity));
        body.angularVelocity = b.angularVelocity;
    }
    if (!(Finite(body.mass) && body.mass > 0)) {
        refuse("mass", ToText(body.mass));
        body.mass = b.mass > 0 ? b.mass : 1.0f;
    }
    if (!Finite(body.gravityScale)) {
        refuse("gravityScale", ToText(body.gravityScale));
        body.gravityScale = b.gravityScale;
    }
    if (!(Finite(body.linearDrag) && body.linearDrag >= 0)) {
        refuse("linearDrag", ToText(body.linearDrag));
        body.linearDrag = b.linearDrag;
    }
    if (!(Finite(body.angularDrag) && body.angularDrag >= 0)) {
        refuse("angularDrag", ToText(body.angularDrag));
        body.angularDrag = b.angularDrag;
    }
    b2Body& r = *b.body;
    if (body.isKinematic != b.isKinematic) {
        // Recorded before UpdateMass, which returns early for kinematic bodies. SetType makes
        // Box2D recompute the mass from densities, so it has to be set again.
        b.isKinematic = body.isKinematic;
        r.SetType(b.isKinematic ? b2_kinematicBody : b2_dynamicBody);
        UpdateMass(b);
    }
    if (body.mass != b.mass) {
        b.mass = body.mass;
        UpdateMass(b);
    }
    if (body.gravityScale != b.gravityScale) r.SetGravityScale(b.gravityScale = body.gravityScale);
    if (body.linearDrag != b.linearDrag) r.SetLinearDamping(b.linearDrag = body.linearDrag);
    if (body.angularDrag != b.angularDrag) r.SetAngularDamping(b.angularDrag = body.angularDrag);

    const Transform& t = body.GetTransform();
    // The second part lets a new body be placed even if its version happens to match the record.
    // Once a bad pose is reported, the body waits for its transform to change.
    if (t.Version() != b.version || (!b.valid && !b.reported)) {
        b.version = t.Version();
        const Vector3 p = t.Position();
        const float angle = PlanarAngle(t);
        if (!Finite(p) || !Finite(angle) || !Inside(p)) {
            r.SetEnabled(false);
            b.valid = false;
            // Its colliders share the pose and say so themselves: one line per bad object.
            if (b.attached.empty()) {
                Report(b.reported, NameOf(body),
                       "its position is not finite or beyond the world limits");
            } else {
                b.reported = true;
            }
        } else {
            b.reported = false;
            b.angle = angle;
            r.SetTransform(b2Vec2(p.x * metersPerUnit_, p.y * metersPerUnit_), angle);
            // SetTransform does not wake a sleeping body.
            r.SetAwake(true);
            if (!b.valid) r.SetEnabled(true);
            b.valid = true;
        }
    }
    if (body.velocity.x != b.velocity.x || body.velocity.y != b.velocity.y) {
        // Box2D moves a body at most b2_maxTranslation per step and would cut the speed
        // silently (to 0 when its square overflows): cut here, and say so once.
        const float limit = b2_maxTranslation / step_ * unitsPerMeter_;
        const float largest = std::max(std::fabs(body.velocity.x), std::fabs(body.velocity.y));
        // Dividing by the larger component first keeps the squares from overflowing: (3e30, 4e30)
        // becomes (0.75, 1) with magnitude 1.25, so the length is 5e30.
        const float length = largest > 0 ? largest * (body.velocity / largest).Magnitude() : 0.0f;
        if (length > limit) {
            const Vector2 asked = body.velocity;
            // The same example with a limit of 100: (0.75, 1) x (0.8 x 100) = (60, 80), whose
            // length is 100.
            body.velocity = body.velocity / largest * (largest / length * limit);
            if (!b.speedReported) {
                b.speedReported = true;
                Console::Error(NameOf(body) + ": velocity " + ToText(asked) +
                               " is faster than the 2D limit of " + ToText(limit) +
                               " per second at this step; slowed to it");
            }
        }
        b.velocity = body.velocity;
        r.SetLinearVelocity(
            b2Vec2(body.velocity.x * metersPerUnit_, body.velocity.y * metersPerUnit_));
    }
    if (body.angularVelocity != b.angularVelocity) {
        // In radians per second, so no unit scale applies.
        const float limit = b2_maxRotation / step_;
        if (std::fabs(body.angularVelocity) > limit) {
            const float asked = body.angularVelocity;
            body.angularVelocity = std::copysign(limit, asked);
            if (!b.speedReported) {
                b.speedReported = true;
                Console::Error(NameOf(body) + ": angularVelocity " + ToText(asked) +
                               " is faster than the 2D limit of " + ToText(limit) +
                               " radians per second at this step; slowed to it");
            }
        }
        b.angularVelocity = body.angularVelocity;
        r.SetAngularVelocity(body.angularVelocity);
    }
}

// Copies Box2D's results into components and records alike, so that the next SyncBody takes only
// later writes by code for changes. Kinematic and disabled bodies are skipped and keep the pose
// their transform has.
void Physics2DWorld::WriteBack() {
    for (Body2DBackend* b : bodies_) {
        if (!b->valid || b->isKinematic) continue;
        b2Body& r = *b->body;
        PhysicsBody2D& body = *b->owner;
        const b2Vec2 p = unitsPerMeter_ * r.GetPosition();
        const float angle = r.GetAngle();
        if (!Finite(p.x) || !Finite(p.y) || !Finite(angle) ||
            std::fabs(p.x) > physics::kMaxCoordinate || std::fabs(p.y) > physics::kMaxCoordinate) {
            // The body stops and leaves the simulation, while its transform keeps the last pose
            // written. With the version recorded below, SyncBody tries again only after code has
            // moved the object.
            r.SetEnabled(false);
            r.SetLinearVelocity(b2Vec2(0, 0));
            r.SetAngularVelocity(0);
            b->valid = false;
            body.velocity = b->velocity = Vector2::Zero();
            body.angularVelocity = b->angularVelocity = 0;
            (void)body.GetTransform().Position();
            b->version = body.GetTransform().Version();
            Report(b->reported, NameOf(body), "it left the world limits");
            continue;
        }
        const b2Vec2 v = unitsPerMeter_ * r.GetLinearVelocity();
        body.velocity = b->velocity = Vector2(v.x, v.y);
        body.angularVelocity = b->angularVelocity = r.GetAngularVelocity();
        // A sleeping body's transform is not written, so its version stays and the next sync has
        // nothing to do for it.
        if (!r.IsAwake()) continue;
        Transform& t = body.GetTransform();
        const Vector3 old = t.Position();
        // Box2D knows no depth, so z stays as the object has it.
        t.Position(Vector3(p.x, p.y, old.z));
        // Turn about world z only by what Box2D turned, so other rotations stay as they are.
        if (std::fabs(angle - b->angle) > 1e-7f) {
            // From 0.5 to 0.6 radians is a turn of about 5.73 degrees.
            const float delta = (angle - b->angle) * Math::kRad2Deg;
            t.Rotation(Quaternion::AngleAxis(delta, Vector3::Forward()) * t.Rotation());
            b->angle = angle;
        }
        // Read back clean: a transform bumps its version only when it goes from clean to
        // changed, and the next move by code must be noticed.
        (void)t.Position();
        b->version = t.Version();
    }
}

// ---------------------------------------------------------------------------------------
// Stepping and hooks

void Physics2DWorld::PhysicsStep(float stepSeconds) {
    if (shuttingDown_) return;
    // The speed limits in SyncBody divide by step_, so it is set before the syncs and keeps its
    // last usable value when the argument is zero, negative or not finite.
    if (stepSeconds > 0 && std::isfinite(stepSeconds)) step_ = stepSeconds;
    for (size_t i = 0; i < colliders_.size(); ++i)
        SyncCollider(*colliders_[i], false);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body2DBackend& b = *bodies_[i];
        SyncBody(b);
        PhysicsBody2D& body = *b.owner;
        if (b.valid && !b.isKinematic && (body.force_.x != 0 || body.force_.y != 0))
            b.body->ApplyForceToCenter(
                b2Vec2(body.force_.x * metersPerUnit_, body.force_.y * metersPerUnit_), true);
        // Cleared even where it was not applied, so force does not pile up on a kinematic or
        // disabled body.
        body.force_ = Vector2::Zero();
    }
    entries_.clear();
    // 8 velocity and 3 position iterations.
    world_->Step(stepSeconds, 8, 3);
    if (cap_->capped && !contactsCapReported_) {
        contactsCapReported_ = true;
        Console::Warning("Physics2D: more than " + std::to_string(physics::kMaxPairs) +
                         " pairs of shapes touch at once; further pairs are left out until "
                         "some part");
    }
    cap_->capped = false;
    // Before Dispatch, so that hooks see the poses this step produced.
    WriteBack();
    Dispatch();
}

void Physics2DWorld::Dispatch() {
    // A hook that leads back here must not sort or clear the queue being walked.
    if (dispatching_) return;
    dispatching_ = true;
    // Puts equal entries side by side, as std::unique needs to drop repeats.
    std::sort(entries_.begin(), entries_.end());
    entries_.erase(std::unique(entries_.begin(), entries_.end()), entries_.end());
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Looked up at delivery, since an earlier hook may have destroyed either collider. Both
        // are tested again before the second call, because the first may do the same.
        const auto a = Ref<Collider2D>::FromId(entries_[i].a);
        const auto b = Ref<Collider2D>::FromId(entries_[i].b);
        if (a && b && a->IsActiveAndEnabled()) Deliver(a, b);
        if (a && b && b->IsActiveAndEnabled()) Deliver(b, a);
    }
    entries_.clear();
    dispatching_ = false;
}

void Physics2DWorld::Deliver(const Ref<Collider2D>& side, const Ref<Collider2D>& other) {
    Collider2D* s = side.Get();
    if (!s) return;
    // The receivers are gathered before a hook runs, because hooks may add or remove components.
    // References stand in for pointers, so one destroyed meanwhile is skipped.
    receivers_.clear();
    const SceneObject& object = s->Owner();
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        receivers_.emplace_back(&object.ComponentAt(i));
    // The body's object hears of it too, unless it is the collider's own object, whose components
    // would then be called twice.
    if (const PhysicsBody2D* body = s->AttachedBody(); body && &body->Owner() != &object) {
        for (size_t i = 0; i < body->Owner().ComponentCount(); ++i)
            receivers_.emplace_back(&body->Owner().ComponentAt(i));
    }
    for (const Ref<Component>& r : receivers_) {
        Collider2D* o = other.Get();
        // Stops as soon as a hook has destroyed either collider; the remaining receivers are not
        // told.
        if (!o || !side) return;
        if (Component* c = r.Get()) HookCaller::TriggerEnter2D(*c, *o);
    }
}

}  // namespace platform

/*
 * Turns the contacts left by a physics step into enter and exit hooks. Gather collects touching
 * pairs from Bullet's manifolds and a separate overlap list, sorts and merges them, and compares
 * them with the previous step's pairs to build the event list. Dispatch then sends those events to
 * the components on both sides. Touches hold ids rather than pointers, so colliders destroyed in
 * between are noticed at delivery. Call Gather before Dispatch for each step, because a second
 * Gather replaces events not yet sent.
 */
#include "platform/physics/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "platform/core/HookCaller.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BodyBackend.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBackend.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PairRule.h"
#include "platform/physics/PhysicsBody.h"

namespace platform::physics {
namespace {

// A collider without a body counts as at rest, even when code moves its object.
Vector3 StepVelocity(const ColliderBackend& c) {
    return c.body ? c.body->stepVelocity : Vector3::Zero();
}

}  // namespace

ContactTracker::ContactTracker() {
    current_.reserve(64);
    previous_.reserve(64);
    sorted_.reserve(64);
    order_.reserve(64);
    events_.reserve(64);
    receivers_.reserve(16);
}

// Orders by the lower serial, then the higher, then solid before trigger. The comparison of steps
// in Gather relies on both lists being sorted this way.
bool ContactTracker::KeyLess(const Touch& x, const Touch& y) {
    if (x.orderA != y.orderA) return x.orderA < y.orderA;
    if (x.orderB != y.orderB) return x.orderB < y.orderB;
    return x.trigger < y.trigger;
}

// The trigger flag is part of the identity: if a touching solid pair turns into a trigger pair,
// the solid touch ends without an event and a TriggerEnter follows.
bool ContactTracker::SameKey(const Touch& x, const Touch& y) {
    return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
}

// Puts the collider with the lower serial on side A, so a pair gets one key whichever way round
// Bullet lists it: serials 7 and 3 give A = 3, B = 7. The returned reference lasts only until the
// next call, which may reallocate current_.
ContactTracker::Touch& ContactTracker::Open(ColliderBackend& c0, ColliderBackend& c1,
                                            bool trigger) {
    Touch& t = current_.emplace_back();
    const bool swap = c1.owner->Serial() < c0.owner->Serial();
    const Object& first = *(swap ? c1 : c0).owner;
    const Object& second = *(swap ? c0 : c1).owner;
    t.a = first.Id();
    t.b = second.Id();
    t.orderA = first.Serial();
    t.orderB = second.Serial();
    t.trigger = trigger;
    t.velocityA = StepVelocity(swap ? c1 : c0);
    t.velocityB = StepVelocity(swap ? c0 : c1);
    return t;
}

void ContactTracker::Gather(btDispatcher& dispatcher, std::span<const OverlapPair> overlaps) {
    // A hook that runs another step would otherwise replace events_ while Dispatch is iterating
    // over it.
    if (dispatching_) return;
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
        const int n = pm->getNumContacts();
        if (n == 0) continue;
        ColliderBackend* last0 = nullptr;
        ColliderBackend* last1 = nullptr;
        Touch* open = nullptr;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = pm->getContactPoint(k);
            // The point's index selects the child of a compound, so a single manifold can hold
            // points of several collider pairs.
            ColliderBackend* c0 = ColliderAt(pm->getBody0(), p.m_index0);
            ColliderBackend* c1 = ColliderAt(pm->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->valid || !c1->valid) continue;
            if (!PairWanted(c0->proxy, c1->proxy)) continue;
            if (layers && !layers->Collide(c0->layer, c1->layer)) continue;
            const bool trigger = c0->isTrigger || c1->isTrigger;
            // Triggers report real overlap; solid pairs keep Bullet's contact persistence.
            if (trigger && p.getDistance() > 0) continue;
            // A change of colliders starts a new touch. Points alternating between two pairs open
            // several touches for one pair, which the merge below joins again.
            if (c0 != last0 || c1 != last1 || !open) {
                open = &Open(*c0, *c1, trigger);
                last0 = c0;
                last1 = c1;
            }
            // Further points are dropped, but the touch itself is kept.
            if (open->count >= int32_t(open->points.size())) continue;
            // Bullet's normal points from body 1 toward body 0.
            const bool zeroIsA = open->a == c0->owner->Id();
            const btVector3 n0 = p.m_normalWorldOnB;
            RawPoint& raw = open->points[size_t(open->count++)];
            raw.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // The stored normal always points from B toward A; it is flipped when Bullet's body 0
            // is side B.
            raw.normal = FromBt(zeroIsA ? n0 : -n0);
            raw.separation = p.getDistance();
        }
    }
    // These pairs add no contact points and are not checked for validity, layers or pair rules
    // here, so the list must hold only wanted pairs.
    for (const OverlapPair& o : overlaps)
        Open(*o.a, *o.b, true);
    // In key order, equal keys as the manifolds listed them.
    order_.clear();
    for (size_t i = 0; i < current_.size(); ++i) {
        const Touch& t = current_[i];
        // The index leads back to the full touch, so sorting moves small keys instead of touches
        // with all their points.
        order_.push_back({t.orderA, t.orderB, t.trigger, uint32_t(i)});
    }
    std::sort(order_.begin(), order_.end());
    sorted_.clear();
    for (const SortKey& k : order_)
        sorted_.push_back(current_[k.at]);
    current_.swap(sorted_);
    // Several manifolds (compound children) may describe one pair.
    size_t w = 0;
    // Compacts in place: r reads, w is the end of the kept part. Sorting has put equal keys side
    // by side, so checking the last kept touch is enough. Two manifolds with 3 and 2 points become
    // one touch with 4, and the fifth point is dropped.
    for (size_t r = 0; r < current_.size(); ++r) {
        if (w > 0 && SameKey(current_[w - 1], current_[r])) {
            Touch& into = current_[w - 1];
            for (int32_t k = 0; k < current_[r].count && into.count < 4; ++k)
                into.points[size_t(into.count++)] = current_[r].points[size_t(k)];
            continue;
        }
        if (w != r) current_[w] = current_[r];
        ++w;
    }
    current_.resize(w);

    events_.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists together. With trigger pairs (1,2) and (1,5) before and (1,2) and
    // (3,4) now, (1,2) is in both and gives nothing, (1,5) gives an exit and (3,4) an enter. Solid
    // pairs that end are passed over silently.
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && KeyLess(previous_[i], current_[j]))) {
            if (previous_[i].trigger) events_.push_back({Kind::TriggerExit, previous_[i]});
            ++i;
        } else if (i == previous_.size() || KeyLess(current_[j], previous_[i])) {
            events_.push_back(
                {current_[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, current_[j]});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // The order of Kind's enumerators decides which kind of event goes out first; key order
    // settles the rest.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        if (x.kind != y.kind) return x.kind < y.kind;
        return KeyLess(x.touch, y.touch);
    });
    // This step's touches become the baseline for the next comparison.
    previous_.swap(current_);
}

void ContactTracker::Dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    for (const Event& e : events_) {
        switch (e.kind) {
            case Kind::TriggerExit:
                DispatchTrigger(e.touch, false);
                break;
            case Kind::TriggerEnter:
                DispatchTrigger(e.touch, true);
                break;
            case Kind::CollisionEnter:
                DispatchCollision(e.touch);
                break;
        }
    }
    // Emptying the list keeps a repeated Dispatch from sending the same events again.
    events_.clear();
    dispatching_ = false;
}

// Drops the baseline without exit events, so pairs still touching at the next Gather enter anew.
void ContactTracker::Clear() {
    current_.clear();
    previous_.clear();
    events_.clear();
}

void ContactTracker::DispatchTrigger(const Touch& t, bool enter) {
    const auto a = Ref<Collider>::FromId(t.a);
    const auto b = Ref<Collider>::FromId(t.b);
    const Hook hook = enter ? Hook::Enter : Hook::Exit;
    // A side whose collider was turned off hears nothing; its partner still does.
    if (a && b && a->IsActiveAndEnabled()) Deliver(a, b, hook, nullptr);
    // Everything is checked again because the hooks just run may have destroyed or disabled either
    // collider.
    if (a && b && b->IsActiveAndEnabled()) Deliver(b, a, hook, nullptr);
}

void ContactTracker::DispatchCollision(const Touch& t) {
    const auto a = Ref<Collider>::FromId(t.a);
    const auto b = Ref<Collider>::FromId(t.b);
    Collision c;
    c.contactCount = t.count;
    if (a && b && a->IsActiveAndEnabled()) {
        c.collider = b;
        c.thisCollider = a;
        c.body = b->AttachedBody();
        c.relativeVelocity = t.velocityA - t.velocityB;
        for (int32_t k = 0; k < t.count; ++k) {
            const RawPoint& p = t.points[size_t(k)];
            c.contacts[size_t(k)] = {p.point, p.normal, p.separation, a, b};
        }
        Deliver(a, b, Hook::Collide, &c);
    }
    if (a && b && b->IsActiveAndEnabled()) {
        c.collider = a;
        c.thisCollider = b;
        c.body = a->AttachedBody();
        // Each side sees its own velocity minus the other's: with A at 1 and B at -2 along x, A
        // receives 3 and B receives -3. The normal is negated for the same reason, so that it
        // points toward the receiver.
        c.relativeVelocity = t.velocityB - t.velocityA;
        for (int32_t k = 0; k < t.count; ++k) {
            const RawPoint& p = t.points[size_t(k)];
            c.contacts[size_t(k)] = {p.point, -p.normal, p.separation, b, a};
        }
        Deliver(b, a, Hook::Collide, &c);
    }
}

// Lists the receivers before calling any of them, since a hook may add or remove components during
// the loop. The list is a shared member, so deliveries must not nest; the dispatching_ guard sees
// to that.
void ContactTracker::Deliver(const Ref<Collider>& side, const Ref<Collider>& other, Hook hook,
                             const Collision* collision) {
    Collider* s = side.Get();
    if (!s) return;
    receivers_.clear();
    const SceneObject& object = s->Owner();
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        receivers_.emplace_back(&object.ComponentAt(i));
    // A body on the collider's own object is skipped, or its components would get the hook twice.
    if (const PhysicsBody* body = s->AttachedBody(); body && &body->Owner() != &object) {
        const SceneObject& holder = body->Owner();
        for (size_t i = 0; i < holder.ComponentCount(); ++i)
            receivers_.emplace_back(&holder.ComponentAt(i));
    }
    for (const Ref<Component>& r : receivers_) {
        // A hook may destroy either collider or the next receiver.
        Collider* o = other.Get();
        // Losing either collider ends the delivery, whereas a destroyed receiver is merely passed
        // over.
        if (!o || !side) return;
        Component* c = r.Get();
        if (!c) continue;
        switch (hook) {
            case Hook::Enter:
                HookCaller::TriggerEnter(*c, *o);
                break;
            case Hook::Exit:
                HookCaller::TriggerExit(*c, *o);
                break;
            case Hook::Collide:
                HookCaller::CollisionEnter(*c, *collision);
                break;
        }
    }
}

}  // namespace platform::physics

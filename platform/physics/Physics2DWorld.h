#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/EngineSystem.h"

class b2World;

namespace platform {

class Collider2D;
class Component;
class PhysicsBody2D;
class SceneObject;
namespace physics {
struct Body2DBackend;
struct Collider2DBackend;
class TriggerListener2D;
class ContactCap2D;
}  // namespace physics

/// The 2D physics of one engine: a Box2D world holding every 2D collider and body that is
/// on, created on first use. Each physics step, after the components' OnPhysicsStep: objects
/// moved by code and edited fields are synced in, the world steps once by the fixed step,
/// dynamic bodies are written back, then OnTriggerEnter2D is called for the trigger pairs
/// that started to overlap, ordered by the ids of the two colliders.
class Physics2DWorld final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Physics;
    Physics2DWorld();
    ~Physics2DWorld() override;

    /// Sync, one step of `stepSeconds`, write-back, then the step's contact hooks.
    void PhysicsStep(float stepSeconds) override;
    /// Engine teardown begins: no more steps or hooks; components leave as they are destroyed.
    void Shutdown() override;

    /// Gravity in units per second squared; default (0, -9.81).
    Vector2 Gravity() const { return gravity_; }
    /// Non-finite values are refused with an error.
    void Gravity(const Vector2& value);

    /// World units per Box2D metre (> 0, default 1). Box2D is tuned for metre-sized bodies
    /// and moves a body at most 2 metres per step, so a world laid out in canvas pixels sets
    /// this (to 100, say) and keeps every position, size, velocity, force and gravity in its
    /// own units; masses stay kilograms. Changing it re-places everything that is on.
    /// Non-finite or non-positive values are refused with an error.
    float UnitsPerMeter() const { return unitsPerMeter_; }
    void UnitsPerMeter(float value);

    /// Number of 2D colliders and bodies that are on.
    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    /// Contacts Box2D keeps between shapes whose bounds touch (at most kMaxPairs).
    int32_t ContactCount() const;

private:
    friend class Collider2D;
    friend class PhysicsBody2D;
    friend class physics::TriggerListener2D;

    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddBody(PhysicsBody2D& body);
    void RemoveBody(PhysicsBody2D& body);

    physics::Body2DBackend* FindBody(const SceneObject& object) const;
    void Attach(physics::Collider2DBackend& c);
    void SyncCollider(physics::Collider2DBackend& c, bool force);
    void Unplace(physics::Collider2DBackend& c);
    void SyncBody(physics::Body2DBackend& b);
    void UpdateMass(physics::Body2DBackend& b);
    void WriteBack();
    void Dispatch();
    void Deliver(const Ref<Collider2D>& side, const Ref<Collider2D>& other);
    void Report(bool& reported, const std::string& what, const std::string& why);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<physics::TriggerListener2D> listener_;
    std::unique_ptr<physics::ContactCap2D> cap_;
    std::vector<physics::Collider2DBackend*> colliders_;
    std::vector<physics::Body2DBackend*> bodies_;
    // A sensor touch, in the order of the two objects' creation.
    struct Entry {
        uint64_t orderA, orderB;
        ObjectId a, b;
        friend bool operator==(const Entry& x, const Entry& y) {
            return x.orderA == y.orderA && x.orderB == y.orderB;
        }
        friend bool operator<(const Entry& x, const Entry& y) {
            return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
        }
    };
    std::vector<Entry> entries_;
    std::vector<Ref<Component>> receivers_;
    std::vector<Collider2D*> scratch_;
    Vector2 gravity_{0.0f, -9.81f};
    float unitsPerMeter_ = 1.0f;
    float metersPerUnit_ = 1.0f;
    float step_ = 0.02f;  // seconds, as of the last step
    bool shuttingDown_ = false;
    bool contactsCapReported_ = false;
    bool dispatching_ = false;
};

}  // namespace platform

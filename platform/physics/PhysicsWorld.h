#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/EngineSystem.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
struct OverlapShape;
class PhysicsBody;
class SceneObject;
namespace physics {
struct BodyBackend;
struct ColliderBackend;
class QueryIndex;
class ContactTracker;
struct BulletParts;
}  // namespace physics

/// The 3D physics of one engine: a Bullet world holding every collider and body that is on.
/// Created on first use (the first collider or body turned on, or a Physics call that
/// changes a setting); reached through the Physics façade.
///
/// Each physics step, after the components' OnPhysicsStep: objects moved by code and edited
/// fields are synced in, the world steps once by the fixed step, dynamic bodies' poses and
/// velocities are written back, then the trigger and collision hooks of the step are called.
/// Queries see the colliders (pose, size, layer, trigger flag) as of the last sync: a step or
/// SyncTransforms. They run over the layer's own tree of collider bounds (QueryIndex) rather
/// than Bullet's broadphase, whose proxies are whole bodies with padded bounds.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Physics;
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Sync, one step of `stepSeconds`, write-back, then the step's contact hooks.
    void PhysicsStep(float stepSeconds) override;
    /// Engine teardown begins: no more steps or hooks; components leave as they are destroyed.
    void Shutdown() override;

    /// Gravity in world units per second squared; default (0, -9.81, 0).
    Vector3 Gravity() const { return gravity_; }
    /// Non-finite values are refused with an error.
    void Gravity(const Vector3& value);
    /// Whether ray casts and overlaps report trigger colliders (default true).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void QueriesHitTriggers(bool value);
    /// The layer collision matrix of contacts; see Physics::IgnoreLayerCollision.
    void IgnoreLayerCollision(int32_t a, int32_t b, bool ignore);
    bool GetIgnoreLayerCollision(int32_t a, int32_t b) const;
    /// Pushes objects moved by code and edited fields into the world now.
    void SyncTransforms();
    /// Pushes one collider's current values into the world now (no-op when it is off).
    void Resync(Collider& collider);

    /// Nearest hit of the ray within `maxDistance` against the layers of `layerMask`; see
    /// Physics::Raycast.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 int32_t layerMask, RaycastHit& hit);
    /// Colliders on the layers of `layerMask` touching the sphere, written to `results`;
    /// returns how many were written.
    int32_t OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                          std::span<Collider*> results);
    /// Same, into a buffer of this world's, valid until the next call.
    std::span<Collider* const> OverlapSphere(const Vector3& center, float radius,
                                             int32_t layerMask);

    /// See Physics::GetOverlapShape, OverlapSphereTouches and QueryStamp.
    bool GetOverlapShape(const Collider& collider, OverlapShape& out) const;
    void PrefetchOverlapShape(const Collider& collider, bool near) const;
    bool OverlapSphereTouches(const Collider& collider, const Vector3& center, float radius) const;
    uint64_t QueryStamp() const;

    /// Number of colliders and bodies that are on.
    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    /// Pairs of objects whose broadphase bounds touch (at most kMaxPairs). Those bounds are
    /// padded, and for a moving object stretched ahead along its motion by twice its size.
    int32_t PairCount() const;

    /// The Bullet world, for tools and benchmarks that ask Bullet directly. Broadphase
    /// filter groups are layer bits, so the usual callback masks select layers.
    btDiscreteDynamicsWorld& BulletWorld();
    /// The collider behind a Bullet object (`childIndex`: the compound child reported by
    /// Bullet, ignored for standalone colliders); null for anything else.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

private:
    friend class Collider;
    friend class PhysicsBody;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(PhysicsBody& body);
    void RemoveBody(PhysicsBody& body);

    void Attach(physics::ColliderBackend& c);
    physics::BodyBackend* FindBody(const SceneObject& object) const;
    void SyncCollider(physics::ColliderBackend& c, bool force);
    void Place(physics::ColliderBackend& c, bool rebuildShape);
    void Unplace(physics::ColliderBackend& c);
    void AddStandalone(physics::ColliderBackend& c);
    void RemoveStandalone(physics::ColliderBackend& c);
    void SyncBody(physics::BodyBackend& b, bool enter);
    uint32_t SyncedVersion(const physics::BodyBackend& b) const;
    int32_t GroupOf(const physics::BodyBackend& b) const;
    void RebuildBody(physics::BodyBackend& b);
    void ApplyBodySettings(physics::BodyBackend& b);
    void AddRigid(physics::BodyBackend& b);
    void RemoveRigid(physics::BodyBackend& b);
    bool TeleportBody(physics::BodyBackend& b, uint32_t version);
    void UpdateChildren(physics::BodyBackend& b);
    void WriteBack();
    void Restore(physics::BodyBackend& b);
    void Report(bool& reported, const std::string& what, const std::string& why);

    std::unique_ptr<physics::BulletParts> bullet_;
    std::unique_ptr<physics::QueryIndex> index_;
    std::unique_ptr<physics::ContactTracker> contacts_;
    std::vector<physics::ColliderBackend*> colliders_;
    std::vector<physics::BodyBackend*> bodies_;
    std::vector<Collider*> overlapBuffer_;
    std::vector<Collider*> scratchColliders_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    bool shuttingDown_ = false;
    bool pairsCapReported_ = false;
    // Counts the passes of SyncTransforms; while one runs, the pass number.
    uint32_t syncPass_ = 0;
    uint32_t syncClock_ = 0;
    bool syncing_ = false;
};

}  // namespace platform

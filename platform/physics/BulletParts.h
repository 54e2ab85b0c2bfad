#pragma once

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <limits>
#include <vector>

#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PairRule.h"

namespace platform::physics {

/// Bullet's world with the bounds refresh of a step limited to what can have moved: objects
/// the sync moved (queued while it runs) and awake dynamic bodies. Bullet's own refresh takes
/// every awake object, static colliders included, and each refresh counts as a move to its
/// broadphase, which then re-tests that object's pairs.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        FlushQueued();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
        }
    }
    /// Brings the bounds of `object` (in this world) up to date now, or at the next step's
    /// refresh while `queueing`.
    void Refresh(btCollisionObject& object) {
        if (queueing) {
            // A body moved by code is asked for by its own sync and by each moved solid
            // collider it carries; one refresh covers them all.
            if (object.getUserIndex3() == flush_) return;
            object.setUserIndex3(flush_);
            queued_.push_back(&object);
        } else {
            updateSingleAabb(&object);
        }
    }
    /// Refreshes what is queued (a step of no time runs no refresh of its own).
    void FlushQueued() {
        // An object taken out of the world after it was queued has no broadphase handle.
        for (btCollisionObject* o : queued_) {
            if (o->getBroadphaseHandle()) updateSingleAabb(o);
        }
        queued_.clear();
        flush_ = flush_ == std::numeric_limits<int>::max() ? 0 : flush_ + 1;
    }
    bool queueing = false;

private:
    std::vector<btCollisionObject*> queued_;
    // Marks the objects queued since the last flush (Bullet's spare user index).
    int flush_ = 0;
};

/// The Bullet objects behind one PhysicsWorld, in construction order.
struct BulletParts {
    BulletParts() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        filter.Watch(broadphase.getOverlappingPairCache());
        // A moving object's broadphase bounds reach twice its own size ahead along its
        // motion, so a running crowd is re-filed in the tree every few steps rather than every
        // step (the extra pairs this makes find no contact in the narrowphase).
        broadphase.setVelocityPrediction(4);
        dispatcher.layers = &filter.layers;
        broadphase.layers = &filter.layers;
        world.setForceUpdateAllAabbs(false);
    }

    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher{&config};
    LayeredBroadphase broadphase;
    PairFilter filter;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace platform::physics

#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "platform/physics/PairRule.h"

namespace platform::physics {

/// The Bullet objects behind one PhysicsWorld, in construction order.
struct BulletParts {
    BulletParts() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        filter.Watch(broadphase.getOverlappingPairCache());
        dispatcher.layers = &filter.layers;
        // Static colliders moved by code get their bounds refreshed by us.
        world.setForceUpdateAllAabbs(false);
    }

    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    PairFilter filter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace platform::physics

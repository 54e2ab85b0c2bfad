/*
 * Checks ShapesTouch by itself, then trigger pairs in a running World. The first two tests build
 * WorldShape values by hand and compare the answers with a table of nearly touching pairs and with
 * Bullet's own distance on random ones. The last two move objects between steps and read the lines
 * that Recorder components wrote to the journal. Both clear the journal first, because it outlives
 * the World.
 */
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeTests.h"
#include "platform/runtime/Engine.h"

namespace {

using namespace platform;
using physics::ShapesTouch;
using physics::WorldShape;
using physics_test::Recorder;
using physics_test::Steps;
using World = platform::testing::World;

// Takes the position first and no turn by default, the reverse of btTransform's own argument
// order.
btTransform Pose(const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
    return btTransform(turn, at);
}

WorldShape Box(const btTransform& pose, const btVector3& half) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.pose = pose;
    s.halfExtents = half;
    // Comes after the pose and sizes are set, since the bounds have to describe the finished
    // shape; the other builders keep the same order.
    s.UpdateBounds();
    return s;
}

WorldShape Ball(const btVector3& at, btScalar radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.pose = Pose(at);
    s.radius = radius;
    s.UpdateBounds();
    return s;
}

// Here halfHeight covers only the straight part, while CapsuleCollider's height includes the caps.
// Radius 0.5 with halfHeight 1 reaches 1.5 from the centre along the axis.
WorldShape Capsule(const btTransform& pose, btScalar radius, btScalar halfHeight, int axis = 1) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.pose = pose;
    s.radius = radius;
    s.halfHeight = halfHeight;
    s.axis = axis;
    s.UpdateBounds();
    return s;
}

TEST(ShapesTouch, PairsOfEveryKindJustTouchingAndJustApart) {
    const btVector3 unit(1, 1, 1);
    const btQuaternion yaw45(btVector3(0, 1, 0), SIMD_PI / 4);
    // One box turned about z shows an edge along z upward, the other turned about x an edge
    // along x downward: only their cross axis (y) tells these two apart.
    const btQuaternion roll45(btVector3(0, 0, 1), SIMD_PI / 4);
    const btQuaternion pitch45(btVector3(1, 0, 0), SIMD_PI / 4);
    // How far a box with half size 1 reaches when it is turned by 45 degrees: about 1.414 instead
    // of 1.
    const btScalar diag = std::sqrt(btScalar(2));
    struct Case {
        const char* what;
        WorldShape a, b;
        bool touch;
    };
    // Most rows come in pairs set just either side of the touching distance. A turned box meets a
    // face at 1 + 1.414 = 2.414, tried 0.01 nearer and 0.01 further. The ball at (1.3, 1.3) is 0.3
    // * 1.414 = 0.424 from the box edge at (1, 1), and its radius is 0.005 more or less than that.
    // The upright capsule at y = 3.2 has its lower cap centred at 1.2 on each axis, 0.346 from the
    // corner. Faces that meet exactly, as in the first row, count as touching.
    const std::vector<Case> cases = {
        {"box face to face", Box(Pose({0, 0, 0}), unit), Box(Pose({2, 0, 0}), unit), true},
        {"boxes a hair apart", Box(Pose({0, 0, 0}), unit), Box(Pose({2.01f, 0, 0}), unit), false},
        {"box corner into a face", Box(Pose({0, 0, 0}), unit),
         Box(Pose({1 + diag - 0.01f, 0, 0}, yaw45), unit), true},
        {"box corner short of a face", Box(Pose({0, 0, 0}), unit),
         Box(Pose({1 + diag + 0.01f, 0, 0}, yaw45), unit), false},
        {"edges crossed apart", Box(Pose({0, 0, 0}, roll45), unit),
         Box(Pose({0, 2 * diag + 0.01f, 0}, pitch45), unit), false},
        {"edges crossed touching", Box(Pose({0, 0, 0}, roll45), unit),
         Box(Pose({0, 2 * diag - 0.01f, 0}, pitch45), unit), true},
        {"sphere on a box edge", Box(Pose({0, 0, 0}), unit),
         Ball({1.3f, 1.3f, 0}, 0.3f * diag + 0.005f), true},
        {"sphere off a box edge", Box(Pose({0, 0, 0}), unit),
         Ball({1.3f, 1.3f, 0}, 0.3f * diag - 0.005f), false},
        {"spheres", Ball({0, 0, 0}, 1), Ball({0, 1.99f, 0}, 1), true},
        {"spheres apart", Ball({0, 0, 0}, 1), Ball({0, 2.01f, 0}, 1), false},
        {"capsule along a box face", Box(Pose({0, 0, 0}), unit),
         Capsule(Pose({0, 1.49f, 0}), 0.5f, 3, 0), true},
        {"capsule over a box face", Box(Pose({0, 0, 0}), unit),
         Capsule(Pose({0, 1.51f, 0}), 0.5f, 3, 0), false},
        {"capsule cap on a box corner", Box(Pose({0, 0, 0}), unit),
         Capsule(Pose({1.2f, 1.2f + 2, 1.2f}), 0.2f * std::sqrt(btScalar(3)) + 0.005f, 2), true},
        {"capsule cap off a box corner", Box(Pose({0, 0, 0}), unit),
         Capsule(Pose({1.2f, 1.2f + 2, 1.2f}), 0.2f * std::sqrt(btScalar(3)) - 0.005f, 2), false},
        {"capsule across a box edge, diagonal", Box(Pose({0, 0, 0}), unit),
         Capsule(Pose({1.2f, 1.2f, 0}, btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4)),
                 0.2f * diag + 0.005f, 5, 2),
         true},
        {"capsule inside a box", Box(Pose({0, 0, 0}), unit * 4), Capsule(Pose({1, 0, 0}), 0.2f, 1),
         true},
        {"capsule and sphere", Capsule(Pose({0, 0, 0}), 0.5f, 1), Ball({0, 2.49f, 0}, 1), true},
        {"capsule and sphere apart", Capsule(Pose({0, 0, 0}), 0.5f, 1), Ball({0, 2.51f, 0}, 1),
         false},
        {"capsules crossed", Capsule(Pose({0, 0, 0}), 0.5f, 2, 0),
         Capsule(Pose({0, 0.99f, 0}), 0.5f, 2, 2), true},
        {"capsules crossed apart", Capsule(Pose({0, 0, 0}), 0.5f, 2, 0),
         Capsule(Pose({0, 1.01f, 0}), 0.5f, 2, 2), false},
        {"capsules side by side", Capsule(Pose({0, 0, 0}), 0.3f, 1),
         Capsule(Pose({0.59f, 1.5f, 0}), 0.3f, 1), true},
        {"capsules end to end apart", Capsule(Pose({0, 0, 0}), 0.3f, 1),
         Capsule(Pose({0, 2.61f, 0}), 0.3f, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapesTouch(c.a, c.b), c.touch) << c.what;
        // A row lists its two kinds in one order only; the swap covers the other, such as sphere
        // against box after box against sphere.
        EXPECT_EQ(ShapesTouch(c.b, c.a), c.touch) << c.what << " (swapped)";
    }
}

// Bullet's own distance between two convex shapes (boxes without margins) as the reference.
btScalar GjkDistance(const WorldShape& a, const WorldShape& b) {
    auto convex = [](const WorldShape& s) {
        auto shape = physics::ConvexShapeOf(s);
        // In Bullet's sphere and capsule shapes the margin carries the radius, so only boxes can
        // give theirs up. A margin left on a box would blur the distance near its edges and
        // corners.
        if (s.kind == ShapeKind::Box) shape->setMargin(0);
        return shape;
    };
    const auto sa = convex(a), sb = convex(b);
    btVoronoiSimplexSolver simplex;
    // Handles overlapping shapes, for which the detector reports a negative distance. The random
    // test depends on that sign.
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(sa.get(), sb.get(), &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = a.pose;
    input.m_transformB = b.pose;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // With no result the pair counts as far apart, so the caller expects it not to touch.
    return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
}

TEST(ShapesTouch, AgreesWithBulletsDistanceOnRandomPairs) {
    // A fixed seed repeats the same pairs on each run, so the pair number in a failure message
    // leads back to the same shapes.
    Random::Seed(7);
    auto turn = [] {
        return btQuaternion(Random::Range(0.0f, SIMD_2_PI), Random::Range(0.0f, SIMD_2_PI),
                            Random::Range(0.0f, SIMD_2_PI));
    };
    // Kind 0 is a box, 1 a ball and anything else a capsule. Centres stay within 2 of the origin
    // on each axis, close enough for both overlapping and separate pairs to be common.
    auto shape = [&](int kind) {
        const btVector3 at(Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f),
                           Random::Range(-2.0f, 2.0f));
        if (kind == 0) {
            return Box(Pose(at, turn()), {Random::Range(0.1f, 1.5f), Random::Range(0.1f, 1.5f),
                                          Random::Range(0.1f, 1.5f)});
        }
        if (kind == 1) return Ball(at, Random::Range(0.1f, 1.2f));
        return Capsule(Pose(at, turn()), Random::Range(0.1f, 0.8f), Random::Range(0.0f, 1.5f),
                       Random::Range(0, 3));
    };
    int touching = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        // The two indexes walk through all nine ordered pairs of kinds every nine rounds: i = 5
        // gives 2 and 1, a capsule against a ball. In 3000 rounds each pairing comes up about 333
        // times.
        const WorldShape a = shape(i % 3), b = shape((i / 3) % 3);
        const btScalar d = GjkDistance(a, b);
        // Within a hair of touching the two may round either way.
        if (std::fabs(d) < 1e-3f) continue;
        const bool expected = d < 0;
        ASSERT_EQ(ShapesTouch(a, b), expected)
            << "pair " << i << " kinds " << int(a.kind) << "/" << int(b.kind) << " distance " << d;
        // The conditional selects the counter itself, so the increment lands on one of the two.
        // Skipped pairs are in neither.
        ++(expected ? touching : apart);
    }
    // Both answers were well exercised.
    EXPECT_GT(touching, 500);
    EXPECT_GT(apart, 500);
}

TEST(TriggerOverlaps, CompoundChildrenAndMeshTriggersReportEachPair) {
    physics_test::Journal().clear();
    World world;
    // A box trigger and a mesh ramp trigger; a dynamic crate (a compound of two boxes) and a
    // kinematic walker pass through them.
    BoxCollider& pool = physics_test::MakeBox(world, "Pool", {0, 0, 0}, {2, 2, 2});
    pool.isTrigger = true;
    pool.Owner().AddComponent<Recorder>();
    auto& ramp = world.Add<MeshCollider>("Ramp");
    ramp.GetTransform().Position({10, 0, 0});
    const std::vector<Vector3> v{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    const std::vector<int32_t> idx{0, 1, 2, 0, 2, 3};
    ramp.SetMesh(v, idx);
    ramp.isTrigger = true;
    ramp.Owner().AddComponent<Recorder>();

    SceneObject& crate = world.Create("Crate");
    crate.GetTransform().Position({-5, 0, 0});
    // The crate and its lid share this body but carry no Recorder, so each of their pairs writes
    // one line, from the pool. The walker and the ramp both listen and write two.
    auto& body = crate.AddComponent<PhysicsBody>();
    // The body is dynamic, so gravity would carry the crate away from the heights that the checks
    // below rely on.
    body.useGravity = false;
    crate.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    SceneObject& lid = world.Create("Lid", &crate);
    lid.GetTransform().LocalPosition({0, 0.5f, 0});
    lid.AddComponent<BoxCollider>().size = {0.5f, 0.2f, 0.5f};
    CapsuleCollider& walker = physics_test::MakeWalker(world, "Walker", {10, 3, 0});
    walker.Owner().AddComponent<Recorder>();
    // Everything starts apart, with the crate 5 to the side of the pool and the walker 3 above the
    // ramp, so later lines come from the moves alone.
    Steps(world, 1);
    EXPECT_TRUE(physics_test::Journal().empty());

    // The crate's lid alone reaches into the pool, then both of its boxes do.
    using Lines = std::vector<std::string>;
    // Each step's lines, sorted: their order among pairs is the ids' (tested elsewhere).
    auto step = [&] {
        Steps(world, 1);
        Lines lines = physics_test::Journal();
        physics_test::Journal().clear();
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // The crate's own box now spans y from -1.6 to -1.1, below the pool's underside at -1. The
    // lid, 0.5 higher, spans -0.95 to -0.75 and is inside.
    crate.GetTransform().Position({0, -1.35f, 0});
    EXPECT_EQ(step(), Lines{"Pool enter Lid"});
    // The capsule is 1 high, so at y = 0.2 it spans -0.3 to 0.7 and crosses the flat ramp at y =
    // 0.
    walker.GetTransform().Position({10, 0.2f, 0});
    EXPECT_EQ(step(), (Lines{"Ramp enter Walker", "Walker enter Ramp"}));
    // The lid stays inside at its new height, so only the crate's own box is a new pair.
    crate.GetTransform().Position({0, 0, 0});
    EXPECT_EQ(step(), Lines{"Pool enter Crate"});
    // Three pairs of colliders overlap; only the mesh pair needed a contact manifold.
    EXPECT_EQ(
        world.GetEngine().System<PhysicsWorld>().BulletWorld().getDispatcher()->getNumManifolds(),
        1);
    // All three pairs end in the same step. They give four lines, because the walker's pair is
    // heard on both sides.
    crate.GetTransform().Position({-5, 0, 0});
    walker.GetTransform().Position({10, 3, 0});
    EXPECT_EQ(step(),
              (Lines{"Pool exit Crate", "Pool exit Lid", "Ramp exit Walker", "Walker exit Ramp"}));
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(TriggerOverlaps, BoundsFollowEveryMoveMadeBetweenSteps) {
    physics_test::Journal().clear();
    World world;
    BoxCollider& pool = physics_test::MakeBox(world, "Pool", {0, 0, 0}, {2, 2, 2});
    pool.isTrigger = true;
    pool.Owner().AddComponent<Recorder>();
    // A body that roams without a collider of its own, then gets one where it stands.
    SceneObject& cart = world.Create("Cart");
    cart.GetTransform().Position({20, 0, 0});
    cart.AddComponent<PhysicsBody>().isKinematic = true;
    // Lets the world step with the body at x = 20 before the move, so there is an earlier place
    // that the new collider could wrongly inherit.
    Steps(world, 2);
    cart.GetTransform().Position({0, 0, 0});
    Steps(world, 2);
    // The collider has to take its bounds from where the cart stands now; with bounds from x = 20
    // the next step would find no overlap.
    cart.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Steps(world, 1);
    using Lines = std::vector<std::string>;
    // The journal has not been cleared since the start, so this also shows that the cart caused no
    // line before it had a collider.
    EXPECT_EQ(physics_test::Journal(), Lines{"Pool enter Cart"});

    // A static collider moved by code and synced outside a step is where Bullet's own
    // queries look for it.
    BoxCollider& wall = physics_test::MakeBox(world, "Wall", {0, 10, 0}, {1, 1, 1});
    Steps(world, 1);
    wall.GetTransform().Position({30, 0, 0});
    Physics::SyncTransforms();
    btDiscreteDynamicsWorld& bullet = world.GetEngine().System<PhysicsWorld>().BulletWorld();
    // The wall began at x = 0, y = 10, so this downward ray at x = 30 can meet it only at its new
    // place.
    btCollisionWorld::ClosestRayResultCallback hit(btVector3(30, 5, 0), btVector3(30, -5, 0));
    // Bullet picks candidates by their broadphase bounds before it tests the shape, so a hit needs
    // the sync to have refreshed the wall's bounds as well as its transform.
    bullet.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
    ASSERT_TRUE(hit.hasHit());
    EXPECT_EQ(world.GetEngine().System<PhysicsWorld>().ColliderOf(hit.m_collisionObject, -1),
              &wall);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

}  // namespace

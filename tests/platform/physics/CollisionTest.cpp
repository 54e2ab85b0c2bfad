#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }

    // A static floor whose top face is the plane y = 0.
    BoxCollider& Floor() {
        BoxCollider& floor = MakeBox(world_, "Floor", {0, -0.5f, 0}, {40, 1, 40});
        floor.Owner().AddComponent<Recorder>();
        return floor;
    }
    PhysicsBody& Crate(const Vector3& at, const Vector3& size = {1, 1, 1}) {
        BoxCollider& box = MakeBox(world_, "Crate", at, size);
        box.Owner().AddComponent<Recorder>();
        return box.Owner().AddComponent<PhysicsBody>();
    }

    World world_;
};

TEST_F(CollisionTest, FallingBoxTouchesTheFloorOnceWithPointsAndNormals) {
    BoxCollider& floor = Floor();
    PhysicsBody& crate = Crate({0, 2, 0});
    Recorder& onCrate = *crate.GetComponent<Recorder>();
    Recorder& onFloor = *floor.GetComponent<Recorder>();
    int steps = 0;
    while (onCrate.collisions == 0 && steps < 200) {
        Steps(world_, 1);
        ++steps;
    }
    ASSERT_EQ(onCrate.collisions, 1);
    ASSERT_EQ(onFloor.collisions, 1);
    // Free fall of 1.5 units takes about 0.55 s.
    EXPECT_NEAR(float(steps) * 0.02f, 0.55f, 0.06f);

    const Collision& c = onCrate.lastCollision;
    EXPECT_EQ(c.collider.Get(), &floor);
    EXPECT_EQ(c.thisCollider.Get(), crate.GetComponent<BoxCollider>());
    EXPECT_FALSE(c.body);  // the floor is static
    ASSERT_GE(c.contactCount, 1);
    for (const ContactPoint& p : c.Contacts()) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::fabs(p.point.x), 0.5f + 1e-3f);
        EXPECT_LE(std::fabs(p.point.z), 0.5f + 1e-3f);
        EXPECT_NEAR(Vector3::Distance(p.normal, Vector3::Up()), 0.0f, 1e-3f);
        EXPECT_EQ(p.otherCollider.Get(), &floor);
    }
    EXPECT_LT(c.relativeVelocity.y, -4.0f);  // it was falling at about 5.4 units per second

    const Collision& f = onFloor.lastCollision;
    EXPECT_EQ(f.body.Get(), &crate);
    ASSERT_EQ(f.contactCount, c.contactCount);
    EXPECT_NEAR(Vector3::Distance(f.GetContact(0).normal, Vector3::Down()), 0.0f, 1e-3f);
    EXPECT_GT(f.relativeVelocity.y, 4.0f);

    // Resting for three seconds is still the one collision, and the crate falls asleep.
    Steps(world_, 150);
    EXPECT_EQ(onCrate.collisions, 1);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(crate.IsSleeping());
    EXPECT_NEAR(crate.velocity.Magnitude(), 0.0f, 0.05f);
}

TEST_F(CollisionTest, ThrownBodyFliesUnderGravityAndLands) {
    Floor();
    PhysicsBody& crate = Crate({0, 1, 0}, {0.5f, 0.5f, 0.5f});
    crate.velocity = {4, 5, 0};
    Steps(world_, 25);  // 0.5 s of flight
    const Vector3 p = crate.GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 0.05f);
    EXPECT_NEAR(p.y, 1.0f + 5.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.08f);
    EXPECT_NEAR(crate.velocity.y, 5.0f - 9.81f * 0.5f, 0.1f);  // written back every step
    Steps(world_, 200);
    const Vector3 rest = crate.GetTransform().Position();
    EXPECT_NEAR(rest.y, 0.25f, 0.03f);
    EXPECT_GT(rest.x, 3.5f);
    EXPECT_EQ(crate.GetComponent<Recorder>()->collisions, 1);
}

TEST_F(CollisionTest, BodySettingsReachTheSolver) {
    PhysicsBody& floating = Crate({0, 5, 0});
    floating.useGravity = false;
    PhysicsBody& pushed = Crate({5, 5, 0});
    pushed.useGravity = false;
    pushed.drag = 1.0f;
    pushed.velocity = {10, 0, 0};
    PhysicsBody& heavy = Crate({-5, 5, 0});
    heavy.useGravity = false;
    heavy.mass = 4.0f;
    Steps(world_, 1);
    heavy.AddImpulse({8, 0, 0});  // 2 units per second for 4 kg
    EXPECT_NEAR(heavy.velocity.x, 2.0f, 1e-5f);
    PhysicsBody& falling = Crate({10, 5, 0});
    Steps(world_, 50);
    EXPECT_NEAR(floating.GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(pushed.velocity.x, 10.0f * std::exp(-1.0f * 51 * 0.02f), 0.02f);  // 51 steps
    EXPECT_NEAR(heavy.velocity.x, 2.0f, 1e-3f);
    EXPECT_LT(falling.GetTransform().Position().y, 0.5f);

    // A continuous force over one second: a = F / m.
    heavy.velocity = Vector3::Zero();
    for (int i = 0; i < 50; ++i) {
        heavy.AddForce({0, 0, 4});
        Steps(world_, 1);
    }
    EXPECT_NEAR(heavy.velocity.z, 1.0f, 1e-3f);

    // Moved by code right after a step wrote it back: the solver goes on from there.
    falling.GetTransform().Position({10, 20, 0});
    falling.velocity = Vector3::Zero();
    Steps(world_, 1);
    EXPECT_NEAR(falling.GetTransform().Position().y, 20.0f, 0.01f);

    // Kinematic: the solver leaves it alone, code moves it.
    falling.isKinematic = true;
    falling.GetTransform().Position({10, 3, 0});
    Steps(world_, 10);
    EXPECT_NEAR(falling.GetTransform().Position().y, 3.0f, 1e-5f);
    falling.isKinematic = false;
    Steps(world_, 10);
    EXPECT_LT(falling.GetTransform().Position().y, 2.9f);
}

TEST_F(CollisionTest, KinematicBodiesPushButMeetStaticOnesSilently) {
    Floor();
    PhysicsBody& crate = Crate({0, 0.5f, 0});
    Steps(world_, 30);
    Journal().clear();
    // A kinematic paddle sweeping through the resting crate shoves it along.
    BoxCollider& paddle = MakeBox(world_, "Paddle", {-3, 0.5f, 0}, {0.5f, 1, 2});
    paddle.Owner().AddComponent<Recorder>();
    paddle.Owner().AddComponent<PhysicsBody>().isKinematic = true;
    for (int i = 0; i < 40; ++i) {
        paddle.GetTransform().Position({-3.0f + 0.1f * float(i), 0.5f, 0});
        Steps(world_, 1);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 0.5f);
    // The paddle meets the crate (dynamic; again each time the crate slides clear of it) and
    // never reports the static floor it grazes.
    EXPECT_GE(paddle.GetComponent<Recorder>()->collisions, 1);
    for (const std::string& line : Journal()) {
        if (line.rfind("Paddle", 0) == 0) {
            EXPECT_EQ(line, "Paddle hit Crate");
        }
        EXPECT_NE(line.rfind("Floor", 0), 0u) << line;
    }
}

}  // namespace

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;

TEST(CompoundBody, CollidersOnChildrenMoveAndCollideWithTheirBody) {
    Journal().clear();
    World world;
    MakeBox(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    // A dumbbell: the body on the parent, two balls on children one unit to either side.
    SceneObject& bell = world.Create("Bell");
    bell.GetTransform().Position({0, 3, 0});
    bell.AddComponent<Recorder>();
    PhysicsBody& body = bell.AddComponent<PhysicsBody>();
    std::vector<SphereCollider*> balls;
    for (const float x : {-1.0f, 1.0f}) {
        SceneObject& end = world.Create("End", &bell);
        end.GetTransform().LocalPosition({x, 0, 0});
        auto& ball = end.AddComponent<SphereCollider>();
        ball.radius = 0.5f;
        balls.push_back(&ball);
    }
    EXPECT_EQ(balls[0]->AttachedBody(), &body);
    EXPECT_EQ(balls[1]->AttachedBody(), &body);
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::Down(), 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.Get(), balls[1]);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);

    Steps(world, 150);
    // Landed on both balls: level, resting on them, the children carried along.
    EXPECT_NEAR(bell.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(balls[1]->Owner().GetTransform().Position().x, 1.0f, 0.05f);
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::Down(), 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.Get(), balls[1]);
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    // The body's object hears the collision of each of its child colliders, once.
    EXPECT_EQ(bell.GetComponent<Recorder>()->collisions, 2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Bell hit Floor", "Bell hit Floor"}));
    EXPECT_EQ(bell.GetComponent<Recorder>()->lastCollision.collider->Owner().Name(), "Floor");

    // Without its body the colliders stay where they are, static.
    world.GetEngine().DestroyImmediate(body);
    EXPECT_EQ(balls[0]->AttachedBody(), nullptr);
    EXPECT_TRUE(balls[0]->InWorld());
    const Vector3 before = bell.GetTransform().Position();
    Steps(world, 20);
    EXPECT_EQ(bell.GetTransform().Position(), before);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

}  // namespace

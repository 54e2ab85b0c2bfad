/*
 * Runs the 2D physics world through bodies, colliders and triggers and compares the results with
 * motion worked out by hand. The fixture builds moving balls and static trigger targets; the tests
 * set velocities or forces, step the world, then read transforms, the error log and the journal
 * that Recorder2D fills. The expected numbers rest on a step of 0.02 seconds, so 50 steps make one
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsBody2D.h"

namespace physics_test {

class Recorder2D : public platform::Component {
    PLATFORM_OBJECT(Recorder2D, platform::Component)

protected:
    // Writes its own name first, so a meeting of two recorders leaves two lines whose order shows
    // which side was called first.
    void OnTriggerEnter2D(platform::Collider2D& other) override {
        Journal().push_back(Owner().Name() + " enter2D " + other.Owner().Name());
    }
};

void Recorder2D::Reflect(platform::Reflector<Recorder2D>&) {}

}  // namespace physics_test

PLATFORM_REGISTER_TYPE(physics_test::Recorder2D)

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;
using Lines = std::vector<std::string>;

class Physics2DTest : public ::testing::Test {
protected:
    // The journal is shared between tests, so lines from an earlier one must go first.
    void SetUp() override { Journal().clear(); }

    // Makes a solid circle with a body. Gravity is off unless asked for, so a ball keeps its
    // velocity and positions can be worked out as speed times time. It sits at z = 3 so that a
    // test can see z left untouched.
    PhysicsBody2D& Ball(const std::string& name, const Vector2& at, float gravityScale = 0.0f,
                        float radius = 0.25f) {
        SceneObject& o = world_.Create(name);
        o.GetTransform().Position(Vector3(at.x, at.y, 3.0f));
        o.AddComponent<CircleCollider2D>().radius = radius;
        o.AddComponent<Recorder2D>();
        auto& body = o.AddComponent<PhysicsBody2D>();
        body.gravityScale = gravityScale;
        return body;
    }
    // Makes a trigger without a body, which is therefore static. It lies at z = 0 while balls are
    // at z = 3, and they still meet, because only x and y count.
    CircleCollider2D& Target(const std::string& name, const Vector2& at) {
        SceneObject& o = world_.Create(name);
        o.GetTransform().Position(Vector3(at.x, at.y, 0));
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = 0.5f;
        c.isTrigger = true;
        o.AddComponent<Recorder2D>();
        return c;
    }

    World world_;
};

TEST_F(Physics2DTest, ImpulseChangesVelocityAtOnceAndTheBodyCoasts) {
    PhysicsBody2D& ball = Ball("Ball", {0, 0});
    ball.mass = 2.0f;
    ball.AddImpulse({4, 0});
    // Impulse over mass, 4 / 2, and already visible before any step has run.
    EXPECT_NEAR(ball.velocity.x, 2.0f, 1e-6f);
    Steps(world_, 50);
    const Vector3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);  // z is left alone
    EXPECT_NEAR(ball.velocity.x, 2.0f, 1e-4f);
}

TEST_F(Physics2DTest, DragGravityAndForces) {
    PhysicsBody2D& slowed = Ball("Slowed", {0, 0});
    slowed.linearDrag = 5.0f;
    slowed.velocity = {50, 0};
    PhysicsBody2D& falling = Ball("Falling", {10, 0}, 1.0f);
    PhysicsBody2D& pushed = Ball("Pushed", {20, 0});
    pushed.mass = 0.5f;
    // Ten steps are 0.2 seconds. For the slowed ball, 0.02 * 5 gives a factor of 1 / 1.1 per step,
    // which takes 50 down to about 19.3.
    Steps(world_, 10);
    // Box2D's damping: v *= 1 / (1 + step * drag) each step.
    EXPECT_NEAR(slowed.velocity.x, 50.0f / std::pow(1.1f, 10.0f), 0.01f);
    EXPECT_NEAR(falling.velocity.y, -9.81f * 0.2f, 1e-3f);
    for (int i = 0; i < 50; ++i) {
        // A force lasts for one step only, so it is added again before each one. Fifty steps at 2
        // units per second squared end at a speed of 2.
        pushed.AddForce({0, 1});  // 2 units per second squared for half a kilogram
        Steps(world_, 1);
    }
    EXPECT_NEAR(pushed.velocity.y, 2.0f, 1e-3f);
    // The ten steps before the loop and the fifty in it make 1.2 seconds of falling.
    EXPECT_NEAR(falling.velocity.y, -9.81f * 1.2f, 1e-3f);
    Physics2D::Gravity({0, 0});
    Steps(world_, 10);
    EXPECT_NEAR(falling.velocity.y, -9.81f * 1.2f, 1e-3f);  // no gravity, no drag: unchanged
}

TEST_F(Physics2DTest, BodyAddedAtRunTimeTakesTheCollidersAlreadyThere) {
    SceneObject& o = world_.Create("Boid");
    auto& circle = o.AddComponent<CircleCollider2D>();
    Steps(world_, 1);
    EXPECT_TRUE(circle.InWorld());
    EXPECT_EQ(circle.AttachedBody(), nullptr);
    auto& body = o.AddComponent<PhysicsBody2D>();
    // The collider joins the new body at once, without waiting for a step.
    EXPECT_EQ(circle.AttachedBody(), &body);
    body.gravityScale = 0;
    body.angularDrag = 0;
    body.angularVelocity = Math::kPi;  // half a turn per second
    // Half a second at pi radians per second is a quarter turn, read below as the angle of the
    // object's right axis. Drag is zero, so none of it is lost.
    Steps(world_, 25);
    const Vector3 right = o.GetTransform().Right();
    EXPECT_NEAR(std::atan2(right.y, right.x), Math::kPi / 2, 1e-3f);
    // Removing the body leaves a static collider where the object is.
    world_.GetEngine().DestroyImmediate(body);
    EXPECT_EQ(circle.AttachedBody(), nullptr);
    EXPECT_TRUE(circle.InWorld());
}

TEST_F(Physics2DTest, TriggerEntryReachesBothSidesOnceInIdOrder) {
    CircleCollider2D& end = Target("End", {3, 0});
    PhysicsBody2D& boid = Ball("Boid", {0, 0});
    auto* boidCollider = boid.GetComponent<CircleCollider2D>();
    boid.velocity = {5, 0};
    // A solid static box it passes over, in another plane of the scene's z: no trigger, no call.
    SceneObject& wall = world_.Create("Wall");
    wall.GetTransform().Position(Vector3(-5, 0, 0));
    wall.AddComponent<BoxCollider2D>();
    // At 0.1 units per step the boid reaches End near x = 2.25 and finishes at x = 4, clear of it
    // again. It has gone all the way through, yet each side may log only one entry.
    for (int i = 0; i < 40; ++i)
        Steps(world_, 1);
    const Lines boidFirst{"Boid enter2D End", "End enter2D Boid"};
    const Lines endFirst{"End enter2D Boid", "Boid enter2D End"};
    // Which side is called first depends on the two colliders, so CalledFirst picks the expected
    // order.
    EXPECT_EQ(Journal(), CalledFirst(*boidCollider, end) ? boidFirst : endFirst);

    // Kinematic bodies do not meet static triggers (Box2D pairs need a dynamic body).
    Journal().clear();
    PhysicsBody2D& ghost = Ball("Ghost", {3, 5});
    ghost.isKinematic = true;
    Steps(world_, 1);
    // Puts the ghost right on top of End, so a missing call cannot be blamed on distance.
    ghost.GetTransform().Position({3, 0, 0});
    Steps(world_, 3);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(Physics2DTest, BadValuesAreRefused) {
    PhysicsBody2D& ball = Ball("Ball", {0, 0});
    ball.velocity = {1, 0};
    Steps(world_, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ball.velocity = {nan, 0};
    Steps(world_, 1);
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 1u);
    // The step drops the NaN and brings back the last good velocity.
    EXPECT_NEAR(ball.velocity.x, 1.0f, 1e-5f);
    // Refused in the call itself: the second error is there before another step runs.
    ball.AddForce({0, nan});
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 2u);

    world_.Log().Clear();
    auto& tiny = world_.Add<CircleCollider2D>("Tiny");
    tiny.radius = 0.0f;
    SceneObject& lost = world_.Create("Lost");
    lost.GetTransform().Position({nan, 0, 0});
    lost.AddComponent<BoxCollider2D>();
    Steps(world_, 5);
    EXPECT_FALSE(tiny.InWorld());
    // One error for each bad collider, not one per step, although five steps ran.
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(world_.Log().Contains(LogLevel::Error, "'Tiny'"));
    EXPECT_TRUE(world_.Log().Contains(LogLevel::Error, "'Lost'"));
    // Correcting the value is enough; the next step takes the collider in.
    tiny.radius = 0.5f;
    Steps(world_, 1);
    EXPECT_TRUE(tiny.InWorld());

    // A body with its collider on an object gone bad: one line, and back when moved back.
    world_.Log().Clear();
    ball.GetTransform().Position({nan, 0, 0});
    Steps(world_, 3);
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world_.Log().Contains(LogLevel::Error, "'Ball'"));
    ball.GetTransform().Position({0, 5, 0});  // clear of the circle at the origin
    ball.velocity = {1, 0};
    Steps(world_, 50);
    EXPECT_NEAR(ball.GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(std::isfinite(ball.GetTransform().Position().x));
}

TEST_F(Physics2DTest, UnitsPerMeterLetsCanvasSizedBodiesMoveAtTheirOwnSpeeds) {
    // Canvas pixels: without a scale Box2D would cap the boid at 100 units per second.
    Physics2D::UnitsPerMeter(100.0f);
    Physics2D::Gravity({0, -981.0f});
    PhysicsBody2D& boid = Ball("Boid", {0, 0}, 0.0f, 10.0f);
    // With a mass of 1 this is 1000 units per second, which at 100 units per metre is only 10
    // metres per second.
    boid.AddImpulse({1000, 0});
    PhysicsBody2D& falling = Ball("Falling", {0, 500}, 1.0f, 10.0f);
    PhysicsBody2D& pushed = Ball("Pushed", {0, -500}, 0.0f, 10.0f);
    // Sizes are checked in metres: a quarter pixel is below what Box2D can resolve.
    Ball("Speck", {0, 900}, 0.0f, 0.25f);
    // Logged on creation, before any step. The same radius of 0.25 is accepted in the other tests,
    // where the scale is not set.
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 1u);
    world_.Log().Clear();
    SceneObject& end = world_.Create("End");
    end.GetTransform().Position(Vector3(900, 0, 0));
    auto& endCircle = end.AddComponent<CircleCollider2D>();
    endCircle.radius = 20.0f;
    endCircle.isTrigger = true;
    for (int i = 0; i < 25; ++i) {
        pushed.AddForce({2000, 0});
        Steps(world_, 1);
    }
    // Half a second at 1000 units per second. The same 25 steps bring the falling ball to -490.5
    // and the pushed one to 1000.
    EXPECT_NEAR(boid.GetTransform().Position().x, 500.0f, 0.05f);
    EXPECT_NEAR(boid.velocity.x, 1000.0f, 0.01f);
    EXPECT_NEAR(falling.velocity.y, -981.0f * 0.5f, 0.05f);
    EXPECT_NEAR(pushed.velocity.x, 2000.0f * 0.5f, 0.05f);
    EXPECT_TRUE(Journal().empty());
    // The boid touches End at x = 870, the two radii of 20 and 10 short of its centre, which takes
    // 44 steps: after the first 25 but within the second. End has no recorder, so only the boid's
    // line appears.
    Steps(world_, 25);
    EXPECT_EQ(Journal(), (Lines{"Boid enter2D End"}));

    // A new scale keeps every pose and velocity in world units.
    Physics2D::UnitsPerMeter(50.0f);
    const float x = boid.GetTransform().Position().x;
    Steps(world_, 5);
    // Five steps at 1000 units per second are 100 units, the same as before the scale changed.
    EXPECT_NEAR(boid.GetTransform().Position().x, x + 100.0f, 0.05f);
    EXPECT_NEAR(boid.velocity.x, 1000.0f, 0.01f);
    EXPECT_NEAR(endCircle.GetTransform().Position().x, 900.0f, 1e-4f);

    Physics2D::UnitsPerMeter(0.0f);
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 1u);
    // The refused zero leaves the earlier scale in force.
    EXPECT_EQ(Physics2D::UnitsPerMeter(), 50.0f);
}

}  // namespace

// Values at the edge of what Bullet and Box2D hold: each is refused, capped or restored with
// one line, and the world goes on.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/PhysicsBody2D.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;

// Tests each component instead of the magnitude, whose squares can overflow to infinity even when
// the vector itself is finite.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A ball with gravity off, so its speed changes only through what the test sets or applies. Balls
// made at the same point overlap from the first step.
PhysicsBody& Ball(World& world, const std::string& name, const Vector3& at) {
    SceneObject& o = world.Create(name);
    o.GetTransform().Position(at);
    o.AddComponent<SphereCollider>();
    PhysicsBody& body = o.AddComponent<PhysicsBody>();
    body.useGravity = false;
    return body;
}

TEST(PhysicsGuards, SpeedsBulletCannotHoldAreRefusedWithOneErrorAndTheBodyStillMoves) {
    struct Row {
        const char* name;
        Vector3 velocity, angularVelocity;
        const char* says;
    };
    // A velocity left at zero means "keep the current one", see the assignment in the loop; the
    // last row therefore tests the spin alone.
    const Row rows[] = {
        {"frozen by Bullet", {1e8f, 0, 0}, {}, "velocity (1e+08"},
        {"just past the limit", {physics::kMaxSpeed * 1.01f, 0, 0}, {}, "limit of 100000"},
        {"turning into NaN", {}, {0, 3e38f, 0}, "angularVelocity"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world per row starts with an empty log, so the counts of one below belong to this
        // row only.
        World world;
        PhysicsBody& body = Ball(world, "Fast", {0, 0, 0});
        body.velocity = {1, 0, 0};
        Steps(world, 1);
        // Keeping {1, 0, 0} where the row gives no velocity lets every row expect x = 1
        // afterwards: the last good speed, whether the linear or the angular value was refused.
        body.velocity = row.velocity == Vector3() ? body.velocity : row.velocity;
        body.angularVelocity = row.angularVelocity;
        // The bad value is set once and five steps follow, so a value left in the body's fields
        // and refused again each step would show up as more than one error.
        Steps(world, 5);
        ASSERT_EQ(world.Log().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'Fast'"));
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, row.says)) << world.Log().Lines()[0].text;
        EXPECT_NEAR(body.velocity.x, 1.0f, 1e-3f);
        EXPECT_TRUE(Finite(body.angularVelocity));
        // Not frozen: it goes on at the speed it kept, and answers new speeds.
        const float x = body.GetTransform().Position().x;
        body.velocity = {2, 0, 0};
        Steps(world, 10);
        // Ten steps of 0.02 s at 2 units per second make 0.4 units.
        EXPECT_NEAR(body.GetTransform().Position().x - x, 0.4f, 1e-3f);
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    }
}

TEST(PhysicsGuards, ForcesPastTheSpeedLimitAreCappedAndSaidOnce) {
    World world;
    PhysicsBody& body = Ball(world, "Pushed", {0, 0, 0});
    // The push is renewed every step: 1e9 units per second squared over 0.02 s would add 2e7 units
    // per second, 200 times the limit of 100000. Five such steps, with the torque on top, must
    // still log a single error.
    for (int i = 0; i < 5; ++i) {
        body.AddForce({1e9f, 0, 0}, ForceMode::Acceleration);
        body.AddTorque({0, 0, 1e30f});
        Steps(world, 1);
    }
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'Pushed'"));
    EXPECT_LE(body.velocity.Magnitude(), physics::kMaxSpeed * 1.0001f);
    EXPECT_LE(body.angularVelocity.Magnitude(), physics::kMaxAngularSpeed * 1.0001f);
    EXPECT_TRUE(Finite(body.GetTransform().Position()));
}

TEST(PhysicsGuards, RaysOfHugeOrTinyDirectionStillFindWhatIsAhead) {
    World world;
    MakeBox(world, "Ahead", {10, 0, 0}, {1, 1, 1});
    // No step runs in this test, so the new box is synced by hand before the rays are cast.
    Physics::SyncTransforms();
    // Squaring 1e20 or 3e38 overflows a float, so a length taken the plain way would be infinite
    // and the direction lost.
    for (const Vector3& d :
         {Vector3(1e20f, 0, 0), Vector3(3e38f, 3e38f, 0), Vector3(1e-5f, 0, 0), Vector3(1, 0, 0)}) {
        SCOPED_TRACE(d.x);
        RaycastHit hit;
        // The diagonal ray starts 9.5 lower, so it climbs to y = 0 just as it reaches the box's
        // near face at x = 9.5. The others run along the x axis.
        const Vector3 origin = d.y != 0 ? Vector3(0, -9.5f, 0) : Vector3();
        ASSERT_TRUE(Physics::Raycast(origin, d, 100, Physics::kAllLayers, hit));
        EXPECT_EQ(hit.collider->Owner().Name(), "Ahead");
    }
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(PhysicsGuards, AHeapOfBodiesAtOnePointKeepsPairsWithinTheCapWithOneWarning) {
    World world;
    // Uncapped, 2000 balls at one point would make 2000 * 1999 / 2 = 1999000 pairs.
    for (int i = 0; i < 2000; ++i)
        Ball(world, "Heap", {0, 0, 0});
    // Bodies with no collider touch nothing and make no pairs.
    for (int i = 0; i < 2000; ++i) {
        SceneObject& o = world.Create("Bare");
        o.AddComponent<PhysicsBody>().useGravity = false;
    }
    Steps(world, 3);
    PhysicsWorld& physics = world.GetEngine().System<PhysicsWorld>();
    EXPECT_LE(physics.PairCount(), physics::kMaxPairs);
    // The lower bound shows that the cap trims the heap's pairs instead of dropping them all.
    EXPECT_GT(physics.PairCount(), physics::kMaxPairs / 2);
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "pairs of objects touch at once"));
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(PhysicsGuards, BodiesWithoutCollidersMakeNoPairs) {
    World world;
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = world.Create("Bare");
        o.AddComponent<PhysicsBody>().useGravity = false;
    }
    Steps(world, 2);
    EXPECT_EQ(world.GetEngine().System<PhysicsWorld>().PairCount(), 0);
    // A collider added later still meets the others.
    SceneObject& later = world.Create("Later");
    later.AddComponent<PhysicsBody>().useGravity = false;
    // This step runs while the body still has no collider, so the sphere is added to a body the
    // world has already stepped.
    Steps(world, 1);
    later.AddComponent<SphereCollider>();
    MakeBox(world, "Floor", {0, 0, 0}, {4, 1, 4});
    Steps(world, 2);
    // The one pair is Later with Floor; the 500 bare bodies add none, though the floor is now
    // there too.
    EXPECT_EQ(world.GetEngine().System<PhysicsWorld>().PairCount(), 1);
}

// ---------------------------------------------------------------------------------------
// 2D

template <class T>
T& Body2DWith(World& world, const std::string& name, const Vector2& offset) {
    // Returns the collider, not the body, because the tests ask the shape whether it is in the
    // world. The offset is set before any step runs.
    SceneObject& o = world.Create(name);
    T& c = o.AddComponent<T>();
    c.offset = offset;
    o.AddComponent<PhysicsBody2D>();
    return c;
}

TEST(PhysicsGuards, A2DShapeTooFarFromItsBodyIsLeftOutNotAborted) {
    World world;
    auto& box = Body2DWith<BoxCollider2D>(world, "FarBox", {0, 5000});
    auto& circle = Body2DWith<CircleCollider2D>(world, "FarCircle", {0, 5000});
    // Same default size as FarBox but accepted at 300, so the limit for that size lies between 300
    // and 5000.
    auto& near = Body2DWith<BoxCollider2D>(world, "Near", {0, 300});
    Steps(world, 5);
    EXPECT_FALSE(box.InWorld());
    EXPECT_FALSE(circle.InWorld());
    EXPECT_TRUE(near.InWorld());
    // Five steps ran, so this is one error for each refused shape, not one per step.
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'FarBox': it sits 5000"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "too far for its size"));
    // A bigger shape may sit further out.
    box.size = {10, 10};
    // The offset is still 5000; only the size changed, and that alone gets the refused shape tried
    // again.
    Steps(world, 2);
    EXPECT_TRUE(box.InWorld());
}

TEST(PhysicsGuards, A2DSpeedPastBox2DsCapIsSlowedAndSaidOnce) {
    World world;
    SceneObject& o = world.Create("Rocket");
    o.AddComponent<CircleCollider2D>();
    PhysicsBody2D& body = o.AddComponent<PhysicsBody2D>();
    body.gravityScale = 0;
    // Box2D limits the distance a body moves in one step, so the top speed depends on the step
    // length.
    const float cap = b2_maxTranslation / world.GetEngine().FixedDeltaTime();
    body.velocity = {3e38f, 0};
    Steps(world, 1);
    EXPECT_NEAR(body.velocity.x, cap, cap * 1e-3f);
    // A second excess, on the other axis and with a huge spin, is slowed again but adds no further
    // error to the count below.
    body.velocity = {0, 5e4f};
    body.angularVelocity = 1e9f;
    Steps(world, 1);
    EXPECT_NEAR(body.velocity.y, cap, cap * 1e-3f);
    EXPECT_GT(body.angularVelocity, 0.0f);
    // An error, as for a 3D body: the speed asked for is not the one the body gets.
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'Rocket': velocity"));
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 0u);
}

TEST(PhysicsGuards, A2DHeapAtOnePointKeepsContactsWithinTheCap) {
    World world;
    // Uncapped, 800 circles at one point would make 800 * 799 / 2 = 319600 contacts.
    for (int i = 0; i < 800; ++i) {
        SceneObject& o = world.Create("Heap");
        o.AddComponent<CircleCollider2D>();
        o.AddComponent<PhysicsBody2D>().gravityScale = 0;
    }
    Steps(world, 2);
    EXPECT_LE(world.GetEngine().System<Physics2DWorld>().ContactCount(), physics::kMaxPairs);
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "pairs of shapes touch at once"));
}

}  // namespace

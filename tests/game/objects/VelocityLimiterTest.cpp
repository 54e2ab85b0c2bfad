#include <gtest/gtest.h>

#include "game/objects/BodyVelocityLimiter.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using platform::testing::World;

struct Limited {
    explicit Limited(World& world) {
        SceneObject& o = world.Create("Ball");
        o.AddComponent<SphereCollider>();
        body = &o.AddComponent<PhysicsBody>();
        body->useGravity = false;
        limiter = &o.AddComponent<BodyVelocityLimiter>();
    }
    PhysicsBody* body;
    BodyVelocityLimiter* limiter;
};

TEST(BodyVelocityLimiter, CapsTheSpeedKeepingTheDirection) {
    struct Row {
        Vector3 velocity;
        float newMax;  // 0: the configured limit
        Vector3 expected;
    };
    const Row rows[] = {
        {{90, 0, 120}, 0, {60, 0, 80}},  // 150 down to 100
        {{0, 100, 0}, 0, {0, 100, 0}},   // at the limit: left alone
        {{30, 0, 40}, 20, {12, 0, 16}},  // an override caps harder
        {{30, 0, 40}, 80, {30, 0, 40}},  // one above the speed changes nothing
    };
    for (const Row& row : rows) {
        World world;
        Limited l(world);
        l.body->velocity = row.velocity;
        if (row.newMax > 0) l.limiter->TemporarilyOverrideMaxVelocity(row.newMax, 10);
        world.StepFrame(0.02);
        EXPECT_NEAR((l.body->velocity - row.expected).Magnitude(), 0.0f, 1e-3f)
            << row.velocity.x << "," << row.velocity.y << "," << row.velocity.z;
    }
}

TEST(BodyVelocityLimiter, OverridesFallBackAfterRealSecondsAndTheNewestTimerDecides) {
    World world;
    Limited l(world);
    BodyVelocityLimiter& v = *l.limiter;
    world.Step(1);
    // A paused clock does not stretch the override.
    Time::TimeScale(0.0f);
    v.TemporarilyOverrideMaxVelocity(20, 2);
    world.StepSeconds(1.9);
    EXPECT_EQ(v.CurrentMaxVelocity(), 20.0f);
    world.StepSeconds(0.2);
    EXPECT_EQ(v.CurrentMaxVelocity(), 100.0f);
    Time::TimeScale(1.0f);

    // 20 for 5 s, then after 1 s 50 for 1 s: the first timer no longer acts.
    v.TemporarilyOverrideMaxVelocity(20, 5);
    world.StepSeconds(1.0);
    v.TemporarilyOverrideMaxVelocity(50, 1);
    world.StepSeconds(0.9);
    EXPECT_EQ(v.CurrentMaxVelocity(), 50.0f);
    world.StepSeconds(0.2);
    EXPECT_EQ(v.CurrentMaxVelocity(), 100.0f);
    v.TemporarilyOverrideMaxVelocity(30, 10);
    world.StepSeconds(3.5);  // past where the first timer would have ended
    EXPECT_EQ(v.CurrentMaxVelocity(), 30.0f);

    // Restored at once; the pending timer later sets the same value again.
    v.RestoreInitialLimit();
    EXPECT_EQ(v.CurrentMaxVelocity(), 100.0f);

    // Deactivating the object ends the timer: the override stays in force.
    v.TemporarilyOverrideMaxVelocity(10, 1);
    v.Owner().SetActive(false);
    world.StepSeconds(2.0);
    v.Owner().SetActive(true);
    EXPECT_EQ(v.CurrentMaxVelocity(), 10.0f);
    v.maxVelocity = 500;  // read once, at creation
    v.RestoreInitialLimit();
    EXPECT_EQ(v.CurrentMaxVelocity(), 100.0f);
}

}  // namespace
